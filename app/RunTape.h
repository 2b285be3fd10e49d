#pragma once
// The gate every input passes on its way into the game, when a run is
// recorded (RunRecorder) or replayed (RunReplayer). Each sits in the runner's
// beforeFrame after the window's events and the automatic player have set the
// frame's input, so it sees each frame exactly once, and what it lets through
// is all the game ever sees: the recorder hands on the rounded input it
// writes, the replayer the recorded one, whatever the mouse does meanwhile.
//
// The SDK's side goes through RecordingBridge / ReplayBridge (TapeBridges.h);
// the messages the SDK sends the game are taken from the queue the next frame
// delivers. The watcher's lines (PlayWatch) are counted and hashed into the
// file's end, so a replay knows at its end whether it played the same run.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/ReplayFile.h"
#include "app/TapeBridges.h"

class RunRecorder {
public:
    // Creates `path` and writes the file's first bytes, so a path or a device
    // that refuses is known before the game writes anything of its own;
    // nullptr, and `error` says why, when it cannot.
    static std::unique_ptr<RunRecorder> Open(const std::string& path, std::string& error);
    // The run as it starts, before its first frame; false, and `error`, when it cannot be written.
    bool Start(const replay::RunHeader& header, std::string& error);
    ~RunRecorder();  // writes what is left; without Finish the file has no end, as after a crash
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void BeforeFrame();
    void Answered(const std::string& text, bool failed);
    void Heard(const std::string& line);
    // The end record: the run stopped after `frames` frames.
    void Finish(long long frames);
    const std::string& Path() const { return path_; }

private:
    RunRecorder(std::string path, std::FILE* file) : path_(std::move(path)), file_(file) {}
    void Write(const std::string& bytes);

    std::string path_;
    std::FILE* file_;
    replay::Encoder encoder_;
    long long frame_ = -1;  // the frame about to run, or running
    int framesPerChunk_ = 60;
    glm::ivec2 screen_{0, 0};
    int events_ = 0;
    std::uint64_t hash_ = replay::kHashStart;
    bool broken_ = false;
    std::string why_;  // of the write that broke it
    bool started_ = false;
    bool finished_ = false;
};

class RunReplayer {
public:
    explicit RunReplayer(replay::Recording recording);

    // How many frames the replay runs: to the recorded end, or as far as a
    // cut-off recording got.
    long long Frames() const;
    const replay::RunHeader& Header() const { return recording_.header; }
    // The screen the recorded run's first frame had.
    glm::ivec2 FirstScreen() const;
    // Positions land scaled onto a screen of another size (a window that
    // could not be the recorded size).
    void PlayOn(glm::ivec2 screen);
    // Feeds the frame about to run.
    void BeforeFrame();
    std::optional<ReplayBridge::Answer> NextAnswer();
    void Heard(const std::string& line);
    // The replay did something its recording did not; said once in the log.
    bool Left() const { return left_; }
    // Says how the replay ended against its recording; 0 when the same.
    int Finish(long long frames);

private:
    void Leave(const std::string& why);

    replay::Recording recording_;
    std::size_t next_ = 0;  // the first item not yet fed
    long long frame_ = -1;
    glm::vec2 scale_{1, 1};
    bool rescale_ = false;
    replay::FrameItem input_;  // the input in force
    int events_ = 0;
    std::uint64_t hash_ = replay::kHashStart;
    bool left_ = false;
};
