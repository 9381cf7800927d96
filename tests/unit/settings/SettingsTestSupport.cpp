/*
 * Gives the settings tests scratch directories, raw access to files and databases, log counting,
 * forked children and a way to make file permissions count for root. The helpers mostly report
 * trouble through their results: runSql and runInChild return an empty string for success and a
 * description otherwise. PermissionsBind lowers the thread's effective capabilities, probes
 * whether a read-only file is really refused, and restores the saved capabilities when destroyed.
 */
#include "SettingsTestSupport.h"

#include "platform/core/Log.h"

#include <linux/capability.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace sr::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "sr-settings-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so pattern then holds the real name. If
    // it fails, path_ stays empty.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Tests may have taken rights away, which would stop remove_all. Each entry is opened up
        // before the iterator advances, so a locked directory becomes readable before the walk
        // descends into it.
        fs::permissions(it->path(), fs::perms::owner_all, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* error = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // SQLite's text is copied here because the next two calls free it. A failed open leaves error
    // null, so the message then comes from the handle.
    std::string message = rc == SQLITE_OK ? "" : (error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
    }
    return out;
}

int logLinesContaining(std::string_view text) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    for (const std::string& line : Log::lines()) n += line.find(text) != std::string::npos;
    return n;
}

std::string runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        try {
            result = body();
        } catch (...) {
            result = "child threw";
        }
        const ssize_t written = write(fds[1], result.data(), result.size());
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // process.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string result;
    char buffer[512];
    // Reading to the end comes before waitpid: a child with more output than the pipe holds would
    // block in write while the parent waited for it.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status)) + " " + result;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed " + result;
    return result;
}

namespace {

constexpr unsigned kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool readCaps(__user_cap_data_struct (&data)[2]) {
    // Version 3 of this interface spreads the capability bits over two 32-bit words, hence the
    // array of two; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool writeCaps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

// Does a read-only file refuse us? The check the tests rely on.
bool readOnlyFilesRefuseWrites() {
    const fs::path probe = fs::temp_directory_path() / ("sr-settings-probe-" + std::to_string(getpid()));
    writeBytes(probe, "x");
    std::error_code ec;
    fs::permissions(probe, fs::perms::owner_read, ec);
    const bool refused = !std::ofstream(probe, std::ios::app).is_open();
    fs::remove(probe, ec);
    return refused;
}

}  // namespace

PermissionsBind::PermissionsBind() {
    __user_cap_data_struct data[2]{};
    if (geteuid() == 0 && readCaps(data)) {
        savedEffective_[0] = data[0].effective;
        savedEffective_[1] = data[1].effective;
        // The quotient picks the word and the remainder the bit. Only the effective set is
        // cleared; the permitted set stays, which lets the destructor raise the bits again.
        for (unsigned cap : kOverrides) data[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = writeCaps(data);
    }
    // Probed in every case, so an ordinary user gets true without any capability change.
    active_ = readOnlyFilesRefuseWrites();
}

PermissionsBind::~PermissionsBind() {
    if (!dropped_) return;
    __user_cap_data_struct data[2]{};
    if (!readCaps(data)) return;
    data[0].effective = savedEffective_[0];
    data[1].effective = savedEffective_[1];
    writeCaps(data);
}

}  // namespace sr::testing
