#include "platform/core/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/ascii_case.h"

namespace orvane {
namespace {

std::vector<std::string> split_on_spaces(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', i), text.size());
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The search of PATH happens here rather than in execvp, which is not safe to call between
// fork and exec in a program with threads.
std::optional<std::string> find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    const std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir(dirs.substr(start, end - start));
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (is_executable_file(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

void report_errno(int fd) {
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &error, sizeof error);
}

// Double fork: the program becomes the child of init (no zombie for us to reap) in a session
// of its own, and the middle process ends at once, so waiting for it costs nothing. An exec
// failure travels back over a close-on-exec pipe; end of file on it means exec succeeded.
// 0 when the program runs, else the error number of what failed.
int spawn_detached(std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a.find('\0') != std::string::npos) return EINVAL;
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char* const* const argv_ptr = argv.data();

    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return errno;

    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return error;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        ::close(pipe_fds[0]);
        ::setsid();
        const pid_t program = ::fork();
        if (program < 0) {
            report_errno(pipe_fds[1]);
            ::_exit(1);
        }
        if (program > 0) ::_exit(0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &default_action, nullptr);
        // Descriptors the caller forgot to mark close-on-exec stay with the caller.
        ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
        ::execv(argv_ptr[0], argv_ptr);
        report_errno(pipe_fds[1]);
        ::_exit(127);
    }

    ::close(pipe_fds[1]);
    int child_error = 0;
    ssize_t r;
    do {
        r = ::read(pipe_fds[0], &child_error, sizeof child_error);
    } while (r < 0 && errno == EINTR);
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (r == 0) return 0;
    return r == sizeof child_error && child_error != 0 ? child_error : EIO;
}

}  // namespace

Processes::Processes(const Disk& disk, std::string shell_command)
    : disk_(disk), shell_command_(std::move(shell_command)) {}

bool Processes::start(std::string_view device_path, std::string_view command_line,
                      std::string* why) const {
    const auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    try {
        std::vector<std::string> args;
        if (equal_ignoring_case(device_path, "\\windows\\explorer.exe")) {
            args = split_on_spaces(shell_command_);
            if (args.empty()) return fail("no shell command is set");
            const std::optional<std::string> program = find_program(args.front());
            if (!program) return fail(args.front() + " was not found");
            args.front() = *program;
            if (!command_line.empty()) {
                const auto place = disk_.map(command_line);
                args.emplace_back(place ? place->string() : std::string(command_line));
            }
        } else {
            const auto program = disk_.map(device_path);
            if (!program) return fail("\"" + std::string(device_path) + "\" is on no disk");
            args.push_back(program->string());
            if (!command_line.empty()) args.emplace_back(command_line);
        }
        // The program's name alone, short enough for a message box.
        const std::string name = std::filesystem::path(args.front()).filename().string();
        if (const int error = spawn_detached(args); error != 0)
            return fail(name + ": " + std::strerror(error));
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("cannot start it");
    }
}

}  // namespace orvane
