// LogCapture: what it keeps, and that a stopped one lets go of the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace kel {
namespace {

using ::testing::ElementsAre;

TEST(LogCaptureTest, AStoppedCaptureKeepsWhatItHadAndHearsNoMore) {
    LogCapture outer;
    {
        LogCapture stopped;
        log::Info("before");
        stopped.Stop();
        log::Error("after");
        stopped.Stop();  // twice is harmless
        EXPECT_THAT(stopped.Infos(), ElementsAre("before"));
        EXPECT_TRUE(stopped.Errors().empty());
    }
    log::Info("later");  // the stopped one is gone; the outer one still hears
    EXPECT_THAT(outer.Infos(), ElementsAre("before", "later"));
    EXPECT_THAT(outer.Errors(), ElementsAre("after"));
}

}  // namespace
}  // namespace kel
