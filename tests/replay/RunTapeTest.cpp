// The recorder and the replayer as the gate of a frame's input: a press of
// Back (Escape, a phone's Back) is written with its frame, and a replay
// hands the game the recorded presses, never the live ones of its window.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/RunTape.h"
#include "engine/ui/Input.h"
#include "shared/TempDir.h"

namespace {

TEST(RunTape, BackPressesAreRecordedAndReplayedInsteadOfTheLiveOnes) {
    kel::testing::TempDir dir;
    const std::string path = dir.Path() + "/run.kelreplay";
    kel::Input::Reset();
    std::string error;
    auto recorder = RunRecorder::Open(path, error);
    ASSERT_TRUE(recorder && recorder->Start(replay::RunHeader{}, error)) << error;
    recorder->BeforeFrame();  // frame 0: none
    kel::Input::PressBack();
    kel::Input::PressBack();
    recorder->BeforeFrame();  // frame 1: two
    EXPECT_EQ(kel::Input::TakeBackPresses(), 2) << "the recorded game is handed what was pressed";
    recorder->Finish(2);
    recorder.reset();

    replay::ReadResult read = replay::ReadFile(path);
    ASSERT_TRUE(read.recording) << read.error;
    auto backs = std::count_if(read.recording->items.begin(), read.recording->items.end(), [](const auto& item) {
        return item.kind == replay::FrameItem::Kind::Back && item.frame == 1;
    });
    EXPECT_EQ(backs, 2);

    RunReplayer replayer(std::move(*read.recording));
    kel::Input::PressBack();  // Escape pressed in the replay's own window
    replayer.BeforeFrame();   // frame 0
    EXPECT_EQ(kel::Input::TakeBackPresses(), 0) << "a live press reached the replayed game";
    replayer.BeforeFrame();  // frame 1
    EXPECT_EQ(kel::Input::TakeBackPresses(), 2);
    kel::Input::Reset();
}

}  // namespace
