/*
 * Spawns the game with its stdin and stdout on pipes and its stderr in a file, then trades command
 * lines for reply lines. start() prepares arguments, environment and descriptors before the fork;
 * after that send() writes, readLine() gathers bytes in buffer_ and hands out whole lines, and
 * command() does one after the other. The child's end is recorded once in status_, by running() or
 * wait(), and kill(), the destructor and the memory readers consult it before they use the pid.
 * The free functions at the end judge replies, quote arguments and search stderr text.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace sr::proof {

std::filesystem::path gameBinary() {
    // An empty SR_GAME counts as unset. The bare name at the end is not searched for in PATH,
    // because execve takes it as a path relative to the current directory.
    if (const char* env = std::getenv("SR_GAME"); env && *env) return env;
#ifdef SR_GAME_BINARY
    return SR_GAME_BINARY;
#else
    return "savanna-rider";
#endif
}

std::string ExitStatus::describe() const {
    if (exited) return "exit " + std::to_string(code);
    if (signal) return std::string("killed by signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "still running";
}

namespace {

// The child's environment: ours, with the launch's entries replacing or added.
std::vector<std::string> childEnvironment(const LaunchOptions& o) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // The key is compared together with its "=", so an entry for AB does not drop ABC=1.
        for (auto& [k, v] : o.env)
            if (entry.compare(0, k.size() + 1, k + "=") == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (auto& [k, v] : o.env) env.push_back(k + "=" + v);
    return env;
}

// execve wants arrays ended by a null pointer. The pointers lead into the given strings, so the
// vector must outlive them and must not grow afterwards.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A raw status that is neither an exit nor a death by signal leaves the defaults, which describe()
// words as "still running".
ExitStatus decode(int raw) {
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signal = WTERMSIG(raw);
    }
    return s;
}

// The colon check keeps a field from matching a longer name that starts the same way. atol skips
// the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120; an unreadable file or an
// absent field gives 0.
long procStatusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return 0;
}

}  // namespace

std::unique_ptr<GameProcess> GameProcess::start(const LaunchOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<GameProcess> {
        if (error) *error = why + ": " + std::strerror(errno);
        return nullptr;
    };
    std::unique_ptr<GameProcess> p(new GameProcess());
    p->stderrPath_ = o.stderrPath;
    if (p->stderrPath_.empty()) {
        // The counter keeps apart the files of several games started by one test process:
        // game-<pid>-0.stderr, then game-<pid>-1.stderr.
        static std::atomic<int> serial{0};
        auto base = o.dataDir.empty() ? std::filesystem::temp_directory_path() : o.dataDir.parent_path();
        p->stderrPath_ = base / ("game-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".stderr");
    }

    std::vector<std::string> args{o.binary.string()};
    if (o.headless) args.push_back("--headless");
    args.push_back("--console");
    if (!o.dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(o.dataDir.string());
    }
    for (auto& a : o.extraArgs) args.push_back(a);
    std::vector<std::string> env = childEnvironment(o);
    // Taken only after the last push_back, since a reallocation would move the strings and leave
    // these pointers dangling.
    std::vector<char*> argv = pointers(args), envp = pointers(env);

    int in[2], out[2];
    // Close-on-exec leaves the child just the copies dup2 makes on 0, 1 and 2. If it inherited the
    // write end of its own stdin, closing toChild_ in finish() would never reach it as end of
    // input.
    if (::pipe2(in, O_CLOEXEC) != 0) return fail("pipe");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return fail("pipe");
    }
    int err = ::open(p->stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0) {
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return fail("open " + p->stderrPath_.string());
    }
    const bool limit = o.fileSizeLimitBytes.has_value();
    const rlim_t limitBytes = limit ? static_cast<rlim_t>(*o.fileSizeLimitBytes) : 0;
    // Only root can change user, so without root runAs has no effect and the child keeps our
    // identity.
    const bool drop = o.runAs.has_value() && ::geteuid() == 0;
    const uid_t uid = drop ? o.runAs->first : 0;
    const gid_t gid = drop ? o.runAs->second : 0;

    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {in[0], in[1], out[0], out[1], err}) ::close(fd);
        return fail("fork");
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err, 2);
        if (limit) {
            ::signal(SIGXFSZ, SIG_IGN);  // an ignored disposition survives exec
            struct rlimit rl{limitBytes, limitBytes};
            ::setrlimit(RLIMIT_FSIZE, &rl);
        }
        // The user goes last, because after setuid the process may no longer change its groups.
        // Exit code 126 means the drop failed and 127 that exec did; start() has returned a
        // process by then, so the caller learns of either from wait().
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err);
    // With our copies of the child's ends closed, the child's death leaves no writer on its stdout
    // pipe, and readLine() sees end of output instead of waiting for its deadline.
    p->pid_ = pid;
    p->toChild_ = in[1];
    p->fromChild_ = out[0];
    return p;
}

GameProcess::~GameProcess() {
    // pid_ is still -1 when start() gave up before the fork, and kill(-1) would signal every
    // process we may signal.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        wait(10.0);
    }
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
}

bool GameProcess::send(const std::string& line) {
    if (toChild_ < 0) return false;
    std::string data = line + "\n";
    const char* p = data.data();
    std::size_t left = data.size();
    // A game that died leaves a broken pipe: report it rather than take SIGPIPE.
    static const bool ignored = [] {
        ::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
    // A pipe may take only part of a long line, so the loop goes on from the first unwritten byte.
    while (left > 0) {
        ssize_t n = ::write(toChild_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> GameProcess::readLine(double timeoutSeconds) {
    const double deadline = wallSeconds() + timeoutSeconds;
    for (;;) {
        // The buffer is searched before eof_ is checked, so whole replies written before the game
        // died are still delivered. A last piece without a newline is not.
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        if (eof_ || fromChild_ < 0) return std::nullopt;
        double left = deadline - wallSeconds();
        if (left <= 0) return std::nullopt;
        pollfd pfd{fromChild_, POLLIN, 0};
        // The added millisecond rounds up: with 0.0004 s left the cast gives 0, and poll would
        // return at once and spin until the deadline.
        int r = ::poll(&pfd, 1, static_cast<int>(left * 1000.0) + 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char chunk[65536];
        ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            eof_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

// Replies carry no number and are paired by order alone, so one that arrives after a timeout would
// be read as the answer to the next command.
std::optional<std::string> GameProcess::command(const std::string& line, double timeoutSeconds) {
    if (!send(line)) return std::nullopt;
    return readLine(timeoutSeconds);
}

void GameProcess::kill(int signal) {
    if (pid_ > 0 && !status_) ::kill(pid_, signal);
}

bool GameProcess::running() {
    if (status_) return false;
    int raw = 0;
    pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
        // This waitpid has reaped the child and no later one can, so the status must be kept here
        // for wait().
        status_ = decode(raw);
        return false;
    }
    return true;
}

ExitStatus GameProcess::wait(double timeoutSeconds) {
    if (status_) return *status_;
    const double deadline = wallSeconds() + timeoutSeconds;
    for (;;) {
        int raw = 0;
        pid_t r = ::waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            status_ = decode(raw);
            return *status_;
        }
        // There is no such child to wait for, so an empty status is stored and later calls return
        // at once.
        if (r < 0 && errno != EINTR) {
            status_ = ExitStatus{};
            return *status_;
        }
        // SIGKILL cannot be caught, which is why the waitpid that follows may block without a
        // limit.
        if (wallSeconds() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &raw, 0);
            status_ = decode(raw);
            return *status_;
        }
        ::usleep(1000);
    }
}

ExitStatus GameProcess::finish(double timeoutSeconds) {
    if (toChild_ >= 0) {
        ::close(toChild_);
        // Makes send() refuse further lines and keeps the destructor from closing a descriptor
        // number that may have been reused.
        toChild_ = -1;
    }
    return wait(timeoutSeconds);
}

// Once the child is reaped its pid can pass to another process, so /proc is read only while no
// status is stored.
long GameProcess::rssKb() const { return status_ ? 0 : procStatusKb(pid_, "VmRSS"); }
long GameProcess::peakRssKb() const { return status_ ? 0 : procStatusKb(pid_, "VmHWM"); }

std::string GameProcess::stderrText() const {
    std::ifstream in(stderrPath_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool isWellFormedReply(const std::string& line) {
    if (line.find('\n') != std::string::npos) return false;
    // A bare "ok " is refused because a value must follow, while "error: " passes even with no
    // text.
    return (line.rfind("ok ", 0) == 0 && line.size() > 3) || line.rfind("error: ", 0) == 0;
}

std::optional<std::string> okValue(const std::optional<std::string>& reply) {
    if (!reply || reply->rfind("ok ", 0) != 0) return std::nullopt;
    return reply->substr(3);
}

std::string quoteArg(const std::string& bytes) {
    std::string out = "\"";
    static const char* hex = "0123456789abcdef";
    // The bytes must be unsigned: as signed chars, those from 0x80 up would be negative and fall
    // under the c < 0x20 test. They pass through unchanged.
    for (unsigned char c : bytes) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string sanitizerReport(const std::string& text) {
    // Markers are tried in list order, not by position in the text. The excerpt starts up to 200
    // characters before the marker, so one at 500 yields text from 300 on, and one at 50 yields it
    // from the start.
    for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                               "WARNING: ThreadSanitizer", "ERROR: UndefinedBehaviorSanitizer"}) {
        auto at = text.find(marker);
        if (at != std::string::npos) return text.substr(at > 200 ? at - 200 : 0, 2000);
    }
    return {};
}

std::filesystem::path scratchDir(const std::string& name) {
    std::filesystem::path base;
    if (const char* env = std::getenv("SR_SCRATCH"); env && *env) base = env;
    else base = std::filesystem::temp_directory_path();
    auto dir = base / ("sr-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    // A directory left by an earlier process with the same pid is emptied first. This also means
    // that a second call with the same name wipes what the first one's user stored.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace sr::proof
