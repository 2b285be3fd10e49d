#pragma once
// One running game for the tests and benchmarks (a World): an engine around
// the game's singletons, as the app would have it, the preference store on a
// fresh temp folder and the log captured. Small named set-ups say what else a
// test needs:
//
//   GameWorld world;                                   // Rules(): the fake SDK, the clock at a fixed day
//   GameWorld world(GameWorld::Rules({2026, 1, 31}));  // another day
//   GameWorld world(GameWorld::WithUi());              // Rules() with the UI
//   GameWorld world(GameWorld::Play());                // Rules() with the UI, a fresh start, a fixed seed
//   GameWorld world(GameWorld::Shop());                // Rules() with the UI, English, a fresh start
//   GameWorld world(GameWorld::Screens(bridge));       // a real SDK bridge, the UI, the data folder,
//                                                      // the real clock, a fresh start, a fixed seed
//
// Boot() loads "boot", which brings in "drovak" as the app does, and steps
// until the tower scene runs. Everything is undone when the world goes,
// engine first.
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "content/Content.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/ui/UIManager.h"
#include "shared/TempDir.h"
#include "shared/World.h"
#include "shared/SdkDouble.h"
#include "shared/FreshStart.h"

namespace gametest {

// Local noon of a calendar day: the same local date in every time zone.
inline std::time_t LocalNoon(const kel::Date& d) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// A fresh folder of its own under the temp folder, removed afterwards.
using ScratchFolder = kel::testing::TempDir;

class GameWorld : public World {
public:
    // What a world is made with; the named set-ups below fill it in.
    struct Setup {
        std::optional<kel::Date> today;              // unset: the real clock
        std::unique_ptr<kel::NativeBridge> bridge;   // unset: the fake SDK
        bool ui = false;                             // the UI system
        bool dataFolder = false;                     // the data folder in the temp folder too
        bool fresh = false;                          // FreshStart around the engine
        std::optional<kel::SystemLanguage> language; // a device language
        std::optional<unsigned long long> seed;
        bool storeInMemory = false;                  // preferences kept in memory, no file written
    };

    static Setup Rules(kel::Date today = {2026, 3, 7}) {
        Setup setup;
        setup.today = today;
        return setup;
    }
    static Setup WithUi() {
        Setup setup = Rules();
        setup.ui = true;
        return setup;
    }
    static Setup Play() {
        Setup setup = Rules();
        setup.ui = setup.fresh = true;
        setup.seed = 20240611;
        return setup;
    }
    static Setup Shop() {
        Setup setup = Rules();
        setup.ui = setup.fresh = true;
        setup.language = kel::SystemLanguage::English;
        return setup;
    }
    static Setup Screens(std::unique_ptr<kel::NativeBridge> bridge) {
        Setup setup;
        setup.bridge = std::move(bridge);
        setup.ui = setup.dataFolder = setup.fresh = true;
        setup.seed = 424242;
        return setup;
    }

    explicit GameWorld(kel::Date today = {2026, 3, 7}) : GameWorld(Rules(today)) {}
    explicit GameWorld(Setup setup) {
        if (setup.fresh) fresh.emplace();
        if (setup.language) kel::Device::OverrideLanguage(*setup.language);
        language_ = setup.language.has_value();
        if (setup.dataFolder) kel::DataFolder::Set(folder.Path());
        dataFolder_ = setup.dataFolder;
        kel::Service<kel::PrefStore>::Install(setup.storeInMemory ? kel::PrefStore::OpenInMemory()
                                                                       : kel::PrefStore::Open(folder.Path()));
        if (!setup.bridge) {
            auto fake = std::make_unique<SdkDouble>();
            sdk = fake.get();
            setup.bridge = std::move(fake);
        }
        kel::Service<kel::NativeBridge>::Install(std::move(setup.bridge));
        SdkHelper::AppPlugin.reset();
        if (setup.today) SetToday(*setup.today);
        if (setup.seed) kel::Random::Seed(*setup.seed);
        if (setup.ui) ui = &kel::InstallUi(*engine);
    }
    ~GameWorld() {
        Stop();
        SdkHelper::AppPlugin.reset();
        kel::Service<kel::NativeBridge>::Install(nullptr);
        kel::Service<kel::Clock>::Install(nullptr);
        kel::Service<kel::PrefStore>::Install(nullptr);
        if (dataFolder_) kel::DataFolder::Reset();
        if (language_) kel::Device::OverrideLanguage(std::nullopt);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void SetToday(const kel::Date& today) {
        std::time_t noon = LocalNoon(today);
        kel::Service<kel::Clock>::Install(std::make_unique<kel::Clock>(kel::Clock{[noon] { return noon; }}));
    }

    // Loads "boot" and steps until the tower scene runs with its tower built.
    bool Boot() {
        content::RegisterContent();
        engine->LoadSceneNow("boot");
        return WaitForTower();
    }
    bool WaitForTower() {
        return runner->StepUntil(
            [] {
                return TiaoTiaoGameManager::Instance && TiaoTiaoGameManager::Instance->HasStarted() &&
                       UIManager::Instance && UIManager::Instance->HasStarted() && TMap::Instance &&
                       TMap::Instance->MapRoot();
            },
            120);
    }

    std::optional<FreshStart> fresh;  // made before the engine, gone after it
    ScratchFolder folder;
    SdkDouble* sdk = nullptr;      // the fake SDK, unless the set-up brought a bridge
    kel::UiSystem* ui = nullptr;   // with the UI

private:
    bool dataFolder_ = false;
    bool language_ = false;
};

}  // namespace gametest
