/*
 * Records a run of the game as it is played, and feeds a recording back so the run plays again.
 * The recorder goes Open, Start, BeforeFrame once a frame, then Finish; it hands items to an
 * Encoder and writes out the chunks that come back. The replayer walks the recorded items with one
 * cursor, next_, which BeforeFrame and NextAnswer both advance. Both sides number frames alike,
 * stand between the input and message queues and the game, and hash the lines they hear. Finish on
 * the replaying side compares that hash, the event count, the score and the level with what the
 * recorder stored.
 */
#include "app/RunTape.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdk/SdkWire.h"
#include "engine/ui/Input.h"
#include "src/data/TGameData.h"

namespace {

// Both names must match. The replayer builds its messages with this same pair, so what the
// recorder picks out here is what the replayer drops and puts back.
bool FromSdk(const kel::Message& m) {
    return m.objectName == kel::sdkwire::kReceiver && m.method == kel::sdkwire::kReceiverMethod;
}

glm::ivec2 ScreenNow() { return {kel::Screen::Width(), kel::Screen::Height()}; }

struct Outcome {
    int score = 0, level = 0;
};

// Without a TGameData instance the outcome is score 0 and level 0.
Outcome OutcomeNow() {
    TGameData* data = kel::InstanceOf<TGameData>();
    return data ? Outcome{data->TScore(), data->TLevel()} : Outcome{};
}

}  // namespace

// ---------------------------------------------------------------- RunRecorder

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::string& path, std::string& error) {
    // Mode "wb" empties a file already at this path, even if the run then never starts.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "kelvorin: cannot write the recording '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    // From here the recorder owns the file: its destructor closes it, on the failure return below
    // too.
    std::unique_ptr<RunRecorder> recorder(new RunRecorder(path, file));
    // A full device accepts the open and refuses the first write.
    recorder->Write(replay::Encoder::Opening());
    if (recorder->broken_) {
        error = "kelvorin: cannot write the recording '" + path + "': " + recorder->why_;
        return nullptr;
    }
    return recorder;
}

// Must follow Open, which has already written the magic and format. Encoder::Header returns those
// bytes again before its record, so they are cut off here.
bool RunRecorder::Start(const replay::RunHeader& header, std::string& error) {
    framesPerChunk_ = std::max(1, header.framesPerSecond);
    screen_ = header.screen;
    Write(encoder_.Header(header).substr(replay::Encoder::Opening().size()));
    if (broken_) {
        error = "kelvorin: cannot write the recording '" + path_ + "': " + why_;
        return false;
    }
    started_ = true;
    return true;
}

// A run that ends without Finish still gets its last chunk, but no end record, and a replay takes
// that as a run cut short. Frames count from 0, so if frame 41 was the last one begun, 42 are
// covered.
RunRecorder::~RunRecorder() {
    if (!finished_) Write(encoder_.TakeChunk(frame_ + 1));
    std::fclose(file_);
}

// The first failure sets broken_ for good, so nothing is ever written after a record that may be
// torn.
void RunRecorder::Write(const std::string& bytes) {
    if (broken_ || bytes.empty()) return;
    // Flushed at once: a run that crashes keeps what was written.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0) return;
    broken_ = true;
    why_ = std::strerror(errno);
    // Before the run starts the caller refuses it, with the reason.
    if (started_) kel::log::Error("record: cannot write '" + path_ + "' (" + why_ + "); the run goes on, the recording stops here");
}

void RunRecorder::BeforeFrame() {
    ++frame_;
    // Taken before this frame's items are added. At 60 frames a second, frame 60 writes the chunk
    // that covers frames 0 to 59.
    if (frame_ > 0 && frame_ % framesPerChunk_ == 0) Write(encoder_.TakeChunk(frame_));

    // screen_ starts as the header's size, so a window resized between Start and the first frame
    // becomes an item at frame 0, which FirstScreen looks for.
    if (glm::ivec2 screen = ScreenNow(); screen != screen_) {  // a window fitted to the display, or resized
        replay::FrameItem item;
        item.kind = replay::FrameItem::Kind::Screen;
        item.frame = frame_;
        item.screen = screen;
        encoder_.Add(item);
        screen_ = screen;
    }

    // The game gets the position as the file keeps it, so a replay gives it the same.
    kel::Input::Injected input = kel::Input::GetInjected();
    replay::FrameItem item;
    item.frame = frame_;
    // For example, 10.3 pixels is 82.4 eighths, kept as 82, so the game sees 10.25.
    item.pointer = replay::Quantize(input.position);
    item.down = input.down;
    item.left = input.left;
    item.right = input.right;
    kel::Input::SetPointer(item.pointer, item.down);
    encoder_.Add(item);
    // Back presses no frame has seen: one a frame is seen, the rest wait, so
    // one still waiting is written again at the next frame, as the replayer
    // drops what waits before it presses what the file says.
    for (int presses = kel::Input::TakeBackPresses(); presses > 0; --presses) {
        replay::FrameItem back;
        back.kind = replay::FrameItem::Kind::Back;
        back.frame = frame_;
        encoder_.Add(back);
        kel::Input::PressBack();
    }

    std::vector<kel::Message> queued = kel::messages::TakeAll();
    // The place counts the whole queue, other messages included, so the replayer can restore the
    // order between the two sorts.
    for (std::size_t i = 0; i < queued.size(); ++i) {
        if (!FromSdk(queued[i])) continue;
        replay::FrameItem message;
        message.kind = replay::FrameItem::Kind::SdkMessage;
        message.frame = frame_;
        message.place = static_cast<int>(i);
        message.text = queued[i].text;
        encoder_.Add(message);
    }
    kel::messages::PutBack(std::move(queued));
}

// Called when the SDK has answered, during a frame and so after the items BeforeFrame added. A
// question asked before the first frame is clamped to frame 0, as NextAnswer does.
void RunRecorder::Answered(const std::string& text, bool failed) {
    replay::FrameItem item;
    item.kind = replay::FrameItem::Kind::SdkAnswer;
    item.frame = std::max(0LL, frame_);
    item.text = text;
    item.failed = failed;
    encoder_.Add(item);
}

void RunRecorder::Heard(const std::string& line) {
    ++events_;
    hash_ = replay::HashLine(hash_, line);
}

// The pending items go out before the end record, which must be last; finished_ then keeps the
// destructor from adding a chunk after it.
void RunRecorder::Finish(long long frames) {
    if (finished_) return;
    Write(encoder_.TakeChunk(frames));
    Outcome outcome = OutcomeNow();
    Write(encoder_.End({frames, outcome.score, outcome.level, events_, hash_}));
    finished_ = true;
    if (!broken_)
        kel::log::Info("record: " + std::to_string(frames) + " frames, score " + std::to_string(outcome.score) +
                       ", level " + std::to_string(outcome.level) + " in " + path_);
}

// ---------------------------------------------------------------- RunReplayer

RunReplayer::RunReplayer(replay::Recording recording) : recording_(std::move(recording)) {}

glm::ivec2 RunReplayer::FirstScreen() const {
    for (const replay::FrameItem& item : recording_.items) {
        if (item.frame > 0) break;
        if (item.kind == replay::FrameItem::Kind::Screen) return item.screen;
    }
    return recording_.header.screen;
}

long long RunReplayer::Frames() const {
    return recording_.end ? recording_.end->frames : recording_.framesCovered;
}

// A replay on another screen size keeps its own size and scales the pointer instead. Recorded at
// 720x1280 and played at 360x640, the scale is 0.5, and a press at 200,400 lands at 100,200.
void RunReplayer::PlayOn(glm::ivec2 screen) {
    glm::ivec2 recorded = FirstScreen();
    rescale_ = screen != recorded;
    scale_ = glm::vec2(screen) / glm::vec2(recorded);
}

// Only the first reason is logged. Play is not stopped here, but Finish will return 1.
void RunReplayer::Leave(const std::string& why) {
    if (left_) return;
    left_ = true;
    kel::log::Error("replay: this build left the recording at frame " + std::to_string(frame_) + ": " + why);
}

void RunReplayer::BeforeFrame() {
    ++frame_;
    std::vector<kel::Message> queued = kel::messages::TakeAll();
    std::erase_if(queued, FromSdk);  // the stand-in's: the recorded ones stand for them
    kel::Input::TakeBackPresses();    // Escape in the replay's window: the recorded presses stand for it
    using Kind = replay::FrameItem::Kind;
    const auto& items = recording_.items;
    for (; next_ < items.size() && items[next_].frame <= frame_; ++next_) {
        const replay::FrameItem& item = items[next_];
        switch (item.kind) {
            // Kept from frame to frame: a frame without an input item repeats the last one.
            case Kind::Input: input_ = item; break;
            case Kind::Back: kel::Input::PressBack(); break;
            case Kind::SdkMessage: {
                // Places rise within a frame, so inserting in order rebuilds the queue. With SDK
                // messages recorded at 1 and 3 and two others left, inserting at 1 and then 3
                // gives other, SDK, other, SDK. A place past the end is cut to the end, as insert
                // needs a valid position.
                auto at = queued.begin() + std::min<std::size_t>(static_cast<std::size_t>(item.place), queued.size());
                queued.insert(at, kel::Message{kel::sdkwire::kReceiver, kel::sdkwire::kReceiverMethod, item.text});
                break;
            }
            case Kind::Screen:
                if (rescale_) {
                    scale_ = glm::vec2(ScreenNow()) / glm::vec2(item.screen);
                } else {
                    kel::Screen::SetSize(item.screen.x, item.screen.y);
                }
                break;
            case Kind::SdkAnswer:
                if (item.frame < frame_) {
                    Leave("the recorded run asked the SDK a question at frame " + std::to_string(item.frame) +
                          " that this one never asked");
                    ++next_;
                    continue;
                }
                break;
        }
        if (item.kind == Kind::SdkAnswer) break;  // waits for its question, asked during this frame
    }
    kel::messages::PutBack(std::move(queued));
    kel::Input::SetPointer(input_.pointer * scale_, input_.down);
    kel::Input::SetKey(kel::Key::Left, input_.left);
    kel::Input::SetKey(kel::Key::Right, input_.right);
}

// Takes the answer BeforeFrame stopped at. It must be the next item and belong to this very frame;
// otherwise the runs have parted, and the caller gets no answer.
std::optional<ReplayBridge::Answer> RunReplayer::NextAnswer() {
    const auto& items = recording_.items;
    // Asked while the game loads, before the first frame: the recording keeps it at frame 0.
    if (next_ < items.size() && items[next_].kind == replay::FrameItem::Kind::SdkAnswer &&
        items[next_].frame == std::max(0LL, frame_)) {
        const replay::FrameItem& item = items[next_++];
        // The rest of this frame's items (a second answer) are fed as the next question comes.
        return ReplayBridge::Answer{item.text, item.failed};
    }
    Leave("this run asked the SDK a question the recorded run did not ask");
    return std::nullopt;
}

void RunReplayer::Heard(const std::string& line) {
    ++events_;
    hash_ = replay::HashLine(hash_, line);
}

// Returns 1 if the replay left the recording or ended differently, and 0 otherwise. A recording
// without an end, or a replay stopped early, has nothing to compare with, so it counts as 0.
int RunReplayer::Finish(long long frames) {
    Outcome outcome = OutcomeNow();
    std::string got = "score " + std::to_string(outcome.score) + ", level " + std::to_string(outcome.level) + ", " +
                      std::to_string(events_) + " events";
    if (left_) return 1;
    if (!recording_.end) {
        kel::log::Info("replay: played the " + std::to_string(frames) +
                       " frames the recording kept (it has no end: the recorded run did not close), " + got);
        return 0;
    }
    const replay::RunEnd& end = *recording_.end;
    std::string want = "score " + std::to_string(end.score) + ", level " + std::to_string(end.level) + ", " +
                       std::to_string(end.events) + " events";
    if (frames < end.frames) {
        kel::log::Info("replay: stopped after " + std::to_string(frames) + " of " + std::to_string(end.frames) +
                       " frames, " + got);
        return 0;
    }
    // The hash catches runs that reach the same score, level and event count by different events.
    if (outcome.score == end.score && outcome.level == end.level && events_ == end.events && hash_ == end.eventsHash) {
        kel::log::Info("replay: the same run to its end, " + std::to_string(frames) + " frames, " + got);
        return 0;
    }
    kel::log::Error("replay: this build played the recording differently: it ended on " + got + "; the recorded run on " +
                    want + (events_ == end.events && hash_ != end.eventsHash ? ", other events" : ""));
    return 1;
}
