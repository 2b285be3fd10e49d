#pragma once
// The process-wide state a booted game reads, put back to a fresh start: no
// templates or queued messages, no finger down, sound recorded instead of
// played, no game over left from a previous test, a 720x1280 screen. Make it
// before the engine and let it go after: sound, messages and input are undone.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Messages.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "src/game/TiaoTiaoGameManager.h"

namespace gametest {

class FreshStart {
public:
    FreshStart() {
        kel::resources::Clear();
        kel::messages::Clear();
        kel::Input::Reset();
        audio = &kel::audio::InstallRecording();
        TiaoTiaoGameManager::IsGameOver = false;
        kel::Screen::SetSize(720, 1280);
    }
    ~FreshStart() {
        kel::Service<kel::AudioBackend>::Install(nullptr);
        kel::messages::Clear();
        kel::Input::Reset();
    }
    FreshStart(const FreshStart&) = delete;
    FreshStart& operator=(const FreshStart&) = delete;

    kel::RecordingAudioBackend* audio = nullptr;
};

}  // namespace gametest
