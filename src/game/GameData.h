#pragma once
// GameData: the first behaviour of the boot scene. At creation it registers
// Instance and makes sure "sound" is stored; when it first runs it starts the
// additive load of the tower scene "drovak", then asks for the 720×1280
// full-screen resolution and 60 frames per second. It also owns the sound
// flag and the developer switch read by the ad requests.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class GameData final : public kel::Behaviour {
public:
    static GameData* Instance;

    bool sound = true;  // the last value read from or written to "sound"
    bool Debug = false;
    int DiamonVedio = 50;
    bool adMoney = false;
    int count = 0;  // ShowVedio calls since the last ready video
    int designWidth = 720;
    int designHeight = 1280;
    std::shared_ptr<const kel::AsyncOperation> ao;  // the running load of "drovak"

    // "sound" == 1 means on. Read from the store again whenever it may have
    // changed since the last read (PrefStore::ChangeCount).
    bool Sound();
    void Sound(bool value);

    void ShowVedio();
    kel::Routine showSplash();

private:
    std::optional<std::uint64_t> soundReadAt_;  // the store's change count at the last read

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
};
