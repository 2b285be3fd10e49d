#pragma once
// Runs a command line through the shell and keeps what it printed (stdout and
// stderr together) and how it ended.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testrun {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not exit by itself
    std::string output;
};

inline ProgramRun RunProgram(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// How many lines of `output` are exactly `line`.
inline int LinesEqual(const std::string& output, const std::string& line) {
    int count = 0;
    std::size_t from = 0;
    while (from < output.size()) {
        std::size_t end = output.find('\n', from);
        if (end == std::string::npos) end = output.size();
        if (output.compare(from, end - from, line) == 0) ++count;
        from = end + 1;
    }
    return count;
}

}  // namespace testrun
