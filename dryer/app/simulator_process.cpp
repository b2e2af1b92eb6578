/*
 * Runs the simulator as a child process and learns from its standard output which device to open.
 * start() spawns it and reads one line through a pipe; ended() checks for its exit without
 * waiting, and stop() ends it and waits. Both reap the child and set pid_ back to -1, the mark
 * that there is nothing to signal.
 */
#include "dryer/app/simulator_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace orvane {

SimulatorProcess::~SimulatorProcess() { stop(); }

bool SimulatorProcess::start(const std::string& own_executable,
                             const std::vector<std::string>& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path beside = fs::path(own_executable).parent_path() / "dryer-sim";
    const std::string program = fs::exists(beside, ec) ? beside.string() : "dryer-sim";

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 survives the exec, while both original pipe ends close there through
    // O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> args = {program, "display", "--pty"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change before the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(out[0]);
        return false;
    }
    // The first line names the device; nothing else comes on this pipe.
    std::string line;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        // The limit of 5000 ms applies to each byte. A child that exits early ends the loop at
        // once, because our own write end is already closed.
        if (::poll(&p, 1, 5000) <= 0) break;
        char c;
        if (::read(out[0], &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    ::close(out[0]);
    device_ = line;
    if (device_.empty()) stop();
    return !device_.empty();
}

bool SimulatorProcess::ended() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
}

void SimulatorProcess::stop() {
    // Needed for more than tidiness: kill with -1 or 0 would signal whole groups of processes.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace orvane
