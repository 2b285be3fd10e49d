#pragma once
// Fixture: the shared bridge scene (a World: the log captured) with the SDK
// double installed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "shared/SdkDouble.h"
#include "shared/SdkScene.h"

namespace sdktest {

using gametest::Ask;
using gametest::SdkCall;
using gametest::SdkDouble;
using gametest::Void;

class SdkTest : public ::testing::Test, public SdkScene {
protected:
    SdkTest() {
        auto recording = std::make_unique<SdkDouble>();
        bridge = recording.get();
        kel::Service<kel::NativeBridge>::Install(std::move(recording));
    }
    ~SdkTest() override { kel::Service<kel::NativeBridge>::Install(nullptr); }

    SdkDouble* bridge = nullptr;
};

}  // namespace sdktest
