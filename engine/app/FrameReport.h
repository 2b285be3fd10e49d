#pragma once
// The figures a windowed run reports with --bench-frames (and the empty
// window floor program prints alike): start-up to the first drawn frame,
// process CPU time and wall time per frame (every thread, the GL driver's
// too), and peak resident memory.
//
// Start-up counts from the first static initialiser, after the dynamic loader
// has loaded every linked library; a launcher that sets KELVORIN_LAUNCHED_AT
// to the wall clock just before exec (bash: $EPOCHREALTIME) has it count from
// the exec, that loading included.
#include <string>

namespace kel {

// Seconds since this program started (taken before main runs).
double SecondsSinceProgramStart();
// CPU seconds the whole process has used so far (user + system).
double ProcessCpuSeconds();
// CPU seconds the calling thread (the frame loop) has used so far.
double ThreadCpuSeconds();
// Peak resident set size in KiB (getrusage ru_maxrss).
long PeakResidentKiB();

class FrameReport {
public:
    // Call right after the first frame was drawn and shown.
    void FirstFrameShown();
    // Call after each later frame was shown.
    void FrameShown() { ++frames_; }

    double StartupSeconds() const { return startup_; }
    long long MeasuredFrames() const { return frames_; }
    double CpuSecondsPerFrame() const;      // every thread of the process
    double LoopCpuSecondsPerFrame() const;  // the frame-loop thread alone
    double WallSecondsPerFrame() const;

    // One line: "<label>: start-up to first frame … ms, … frames at WxH: CPU … ms/frame
    // (frame loop … ms), wall … ms/frame, peak memory … MiB".
    std::string Line(const std::string& label, int width, int height) const;

private:
    double startup_ = 0;
    double cpuAtFirst_ = 0, loopCpuAtFirst_ = 0, wallAtFirst_ = 0;
    long long frames_ = 0;
};

}  // namespace kel
