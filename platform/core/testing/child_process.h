#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orvane::test {

// A program a test starts: standard input from /dev/null, the environment inherited, its
// standard output readable line by line when asked for. A child still running when the test
// ends is killed, so a broken program fails its test instead of outliving it.
class ChildProcess {
public:
    // stderr_file: where its standard error goes (replaced), when not empty; stdin_file: where
    // its standard input comes from (a fifo the test writes to), when not empty.
    ChildProcess(const std::string& program, std::vector<std::string> args,
                 bool read_output = false, const std::string& stderr_file = {},
                 const std::string& stdin_file = {}) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2] = {-1, -1};
        if (read_output && ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                         stdin_file.empty() ? "/dev/null" : stdin_file.c_str(),
                                         O_RDONLY, 0);
        if (read_output) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (!stderr_file.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (read_output) {
            ::close(out[1]);
            out_ = out[0];
        }
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of its output, without the newline; empty when none comes within the bound.
    std::string read_line(std::chrono::milliseconds bound = std::chrono::seconds(5)) {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + bound;
        while (out_ >= 0 && std::chrono::steady_clock::now() < until) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char c;
            if (::read(out_, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    // True while it has not ended.
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        status_ = status;
        ended_ = true;
        pid_ = -1;
        return false;
    }

    // Its exit code once it ends by itself; -1 when it did not exit normally or not within the
    // bound (it is killed then).
    int wait(std::chrono::milliseconds bound = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    // Asks it to end (SIGTERM) and returns how it ended, as wait() does.
    int terminate(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        return wait(bound);
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
    bool ended_ = false;  // reaped after ending by itself
};

}  // namespace orvane::test
