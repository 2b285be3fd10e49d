#pragma once
// Fixture: the bridge scene with a recording SDK installed and the log captured.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "tests/sdk/RecordingBridge.h"
#include "tests/sdk/SdkScene.h"

namespace sdktest {

class SdkTest : public ::testing::Test {
protected:
    SdkTest() {
        auto recording = std::make_unique<RecordingBridge>();
        bridge = recording.get();
        kel::InstallNativeBridge(std::move(recording));
    }
    ~SdkTest() override { kel::InstallNativeBridge(nullptr); }

    kel::LogCapture log;
    RecordingBridge* bridge = nullptr;
    SdkScene scene;
};

}  // namespace sdktest
