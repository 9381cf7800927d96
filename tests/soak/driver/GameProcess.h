#pragma once
// GameProcess: the real `savanna-rider` executable run as a child process and
// played through its console over a pair of pipes, as a bot or a player's
// script would. The soak bot, the fault tests and the start-up and memory
// benchmarks all drive the game through it, so what they prove holds for
// the shipped binary, not for an in-process copy.
//
// Every read has a deadline (seconds of wall time): a game that hangs is a
// failure the caller sees, never a test that waits forever. The child's
// stderr goes to a file so sanitizer reports can be read after it exits.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sr::proof {

/// The game binary to test: $SR_GAME if set, else the one this build made.
std::filesystem::path gameBinary();

struct LaunchOptions {
    std::filesystem::path binary = gameBinary();
    std::filesystem::path dataDir;                   ///< --data-dir
    std::vector<std::string> extraArgs;              ///< after --headless --console --data-dir
    std::vector<std::pair<std::string, std::string>> env;  ///< added to (or replacing in) the environment
    std::filesystem::path stderrPath;                ///< empty: <dataDir>/../<name>.stderr beside the data dir
    bool headless = true;                            ///< pass --headless
    /// When set, the child runs with this RLIMIT_FSIZE (bytes) and SIGXFSZ
    /// ignored, so a write past it fails with EFBIG as a full disk fails
    /// with ENOSPC, instead of killing the game.
    std::optional<long long> fileSizeLimitBytes;
    /// When set (and we are root), the child drops to this user and group
    /// before exec, so file permissions bind as they do for a player.
    std::optional<std::pair<uid_t, gid_t>> runAs;
};

/// How a child ended.
struct ExitStatus {
    bool exited = false;   ///< exited normally (code valid)
    int code = -1;
    int signal = 0;        ///< the signal that ended it, if any
    std::string describe() const;
};

class GameProcess {
public:
    /// Starts the game; null (with `error` filled) if it could not be spawned.
    static std::unique_ptr<GameProcess> start(const LaunchOptions& options, std::string* error = nullptr);
    ~GameProcess();  // SIGKILLs a child still running and reaps it
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Sends one command line and returns its reply line (without the
    /// newline), or nullopt when no reply came within `timeoutSeconds` or the
    /// game closed its output (it died).
    std::optional<std::string> command(const std::string& line, double timeoutSeconds = 60.0);
    /// Sends a line without waiting for its reply.
    bool send(const std::string& line);
    /// The next reply line, or nullopt on timeout / end of output.
    std::optional<std::string> readLine(double timeoutSeconds);

    pid_t pid() const { return pid_; }
    void kill(int signal);
    /// Closes the game's stdin (end of input: it exits 0) and waits.
    ExitStatus finish(double timeoutSeconds = 60.0);
    /// Waits for the child to end (after kill or quit). SIGKILLs it after the timeout.
    ExitStatus wait(double timeoutSeconds = 60.0);
    bool running();

    /// Resident set size now and its peak, kB, from /proc/<pid>/status (0 if unreadable).
    long rssKb() const;
    long peakRssKb() const;
    const std::filesystem::path& stderrPath() const { return stderrPath_; }
    /// Everything the child wrote to stderr so far.
    std::string stderrText() const;

private:
    GameProcess() = default;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
    bool eof_ = false;
    std::optional<ExitStatus> status_;
    std::filesystem::path stderrPath_;
};

/// True when `line` is a well-formed reply: "ok <JSON>" or "error: <text>".
bool isWellFormedReply(const std::string& line);
/// The JSON text after "ok ", or nullopt for an error reply.
std::optional<std::string> okValue(const std::optional<std::string>& reply);
/// A console argument for any bytes: a JSON string literal (quotes, escapes).
std::string quoteArg(const std::string& bytes);
/// Sanitizer report markers found in a child's stderr ("" when clean).
std::string sanitizerReport(const std::string& stderrText);
/// A fresh, empty scratch directory under $SR_SCRATCH or the temp dir.
std::filesystem::path scratchDir(const std::string& name);

/// Wall-clock seconds since an arbitrary start (steady).
inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace sr::proof
