#pragma once
// Joins the frame so preference writes that the file refused for a moment (a
// lock held by another program, a full disk) are saved once it takes them: the
// app adds one to the engine. Cheap on a frame with nothing waiting.
#include "engine/core/Engine.h"

namespace kel {

class PrefsRetry final : public EngineSystem {
public:
    void FrameEnd() override;
    // Leaving the screen, the app may be ended without a word: what waits is tried now.
    void AppPaused(bool paused) override;
};

}  // namespace kel
