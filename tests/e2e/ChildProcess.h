#pragma once
// A child process the test owns: started with extra environment entries and
// its output sent to a file, stopped (TERM, then KILL after a grace period)
// when the object goes, and killed by the kernel if the test process dies
// first, so a failed or hung scenario never leaves a game or server behind.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    // argv[0] is looked up on PATH. `env` entries ("NAME=value") replace or
    // join the test's environment. `keepFd` stays open in the child.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& output,
                 int keepFd = -1);
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    int Pid() const { return pid_; }
    bool Running();
    // The exit code once it ended by itself (a signal counts as 128 + signal).
    std::optional<int> ExitCode();
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(1500));

private:
    void Reap(bool wait);
    int pid_ = -1;
    std::optional<int> exit_;
};

}  // namespace e2e
