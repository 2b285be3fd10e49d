/*
 * Measures start-up, CPU and wall time from clocks first read during static initialisation.
 * FirstFrameShown stores baselines and zeroes the count, FrameShown counts the frames after it,
 * and the averages divide the growth since the baselines by that count. FirstFrameShown and the
 * frame-loop figure must run on the same thread, since the thread clock covers just its caller.
 */
#include "engine/app/FrameReport.h"

#include <sys/resource.h>
#include <sys/time.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kel {

namespace {
using Clock = std::chrono::steady_clock;
// Dynamic initialisation of this library's globals runs before main.
const Clock::time_point kProgramStart = Clock::now();

// Seconds from the exec to kProgramStart, when the launcher said when it ran
// the program (its wall clock in seconds); 0 when it did not, or said nonsense.
double SecondsBeforeProgramStart() {
    const char* launched = std::getenv("KELVORIN_LAUNCHED_AT");
    if (!launched || !*launched) return 0;
    char* end = nullptr;
    double at = std::strtod(launched, &end);
    // Trailing characters reject the whole value: "12.5s" stops at the s and gives 0.
    if (*end != '\0') return 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    double before = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - at;
    // A launch time in the future, or ten or more seconds back, counts as unusable; a NaN fails
    // the comparison and also gives 0.
    return before > 0 && before < 10 ? before : 0;
}
// Globals in one source file initialise in order of definition, so this reading comes just after
// kProgramStart.
const double kBeforeProgramStart = SecondsBeforeProgramStart();

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }
}  // namespace

double SecondsSinceProgramStart() { return std::chrono::duration<double>(Clock::now() - kProgramStart).count(); }

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void FrameReport::FirstFrameShown() {
    wallAtFirst_ = SecondsSinceProgramStart();
    startup_ = kBeforeProgramStart + wallAtFirst_;
    cpuAtFirst_ = ProcessCpuSeconds();
    loopCpuAtFirst_ = ThreadCpuSeconds();
    // The first frame stays out of the averages, so start-up work does not weigh on them.
    frames_ = 0;
}

double FrameReport::CpuSecondsPerFrame() const {
    // Gives 0 until a later frame is counted, which avoids dividing by zero. 1.5 CPU seconds over
    // 300 frames is 0.005, printed by Line as 5.000 ms.
    return frames_ > 0 ? (ProcessCpuSeconds() - cpuAtFirst_) / static_cast<double>(frames_) : 0.0;
}

double FrameReport::LoopCpuSecondsPerFrame() const {
    return frames_ > 0 ? (ThreadCpuSeconds() - loopCpuAtFirst_) / static_cast<double>(frames_) : 0.0;
}

double FrameReport::WallSecondsPerFrame() const {
    return frames_ > 0 ? (SecondsSinceProgramStart() - wallAtFirst_) / static_cast<double>(frames_) : 0.0;
}

std::string FrameReport::Line(const std::string& label, int width, int height) const {
    char line[256];
    // snprintf cuts the result to 255 characters, so a very long label costs the figures at the
    // end.
    std::snprintf(line, sizeof line,
                  "%s: start-up to first frame %.1f ms, %lld frames at %dx%d: CPU %.3f ms/frame (frame loop %.3f ms), "
                  "wall %.3f ms/frame, peak memory %.1f MiB",
                  label.c_str(), startup_ * 1e3, frames_, width, height, CpuSecondsPerFrame() * 1e3,
                  LoopCpuSecondsPerFrame() * 1e3, WallSecondsPerFrame() * 1e3,
                  static_cast<double>(PeakResidentKiB()) / 1024.0);
    return line;
}

}  // namespace kel
