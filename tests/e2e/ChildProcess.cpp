/*
 * Starts a program by fork and exec with its output in a file, then follows it until it ends.
 * Running, ExitCode and Stop all learn of the end through Reap, which stores the status once, so a
 * process id that has been collected is not waited for or signalled again.
 */
#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace e2e {

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    // The comparison includes the '=', so "HOME=/a" replaces "HOME=/b" but leaves "HOMEPAGE=x"
    // alone.
    auto named = [](const std::string& entry, const std::string& other) {
        std::size_t eq = entry.find('=');
        return other.compare(0, eq + 1, entry, 0, eq + 1) == 0;
    };
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || named(x, entry);
        if (!replaced) out.push_back(entry);
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// The pointers borrow the strings' own buffers, so the strings must stay alive and unchanged until
// exec. The closing null is how exec finds the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const std::string& output, int keepFd) {
    // Everything the child needs is made before the fork: after it, only
    // system calls.
    std::vector<std::string> args = argv, environment = MergedEnvironment(env);
    std::vector<char*> argp = Pointers(args), envp = Pointers(environment);
    // Close-on-exec applies to this descriptor only; the dup2 copies made in the child do not
    // inherit the flag and survive as its output.
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return;
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal works only from the prctl call on, so a parent that died just before it
        // is caught here.
        if (getppid() != parent) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        execvpe(argp[0], argp.data(), envp.data());
        // Reached only when exec fails; the caller sees a started child with exit code 127.
        _exit(127);
    }
    close(out);
}

void ChildProcess::Reap(bool wait) {
    if (pid_ <= 0 || exit_) return;
    int status = 0;
    if (waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) return;
    // A child ended by SIGKILL (9) gives 137.
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildProcess::Running() {
    Reap(false);
    return pid_ > 0 && !exit_;
}

std::optional<int> ChildProcess::ExitCode() {
    Reap(false);
    return exit_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    auto until = std::chrono::steady_clock::now() + grace;
    // Running also collects the child, so the loop ends soon after the exit instead of using up
    // the grace period.
    while (Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Running()) kill(pid_, SIGKILL);
    Reap(true);
}

}  // namespace e2e
