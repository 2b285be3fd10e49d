#pragma once
// A running engine around the game's singletons, as the app would have it: the
// preference store on a fresh temp folder, the fake SDK installed, the device
// clock at a chosen local day and the log captured. Everything is undone when
// the world goes, engine first.
#include <ctime>
#include <memory>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/PrefStore.h"
#include "src/sdk/SdkHelper.h"
#include "tests/platform/TempDir.h"
#include "tests/support/FakeSdk.h"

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

class GameWorld {
public:
    explicit GameWorld(kel::Date today = {2026, 3, 7}) {
        kel::Prefs::Install(kel::PrefStore::Open(folder.Path()));
        auto fake = std::make_unique<FakeSdk>();
        sdk = fake.get();
        kel::InstallNativeBridge(std::move(fake));
        SdkHelper::AppPlugin.reset();
        SetToday(today);
        engine = std::make_unique<kel::Engine>();
        runner = std::make_unique<kel::HeadlessRunner>(*engine);
    }
    ~GameWorld() {
        runner.reset();
        engine.reset();
        SdkHelper::AppPlugin.reset();
        kel::InstallNativeBridge(nullptr);
        kel::Device::SetClockForTests(nullptr);
        kel::Prefs::Install(nullptr);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void SetToday(const kel::Date& today) {
        std::time_t noon = LocalNoon(today);
        kel::Device::SetClockForTests([noon] { return noon; });
    }

    // A new live object with one behaviour, created at once (OnCreate has run).
    template <class T>
    T* Add(const std::string& name) {
        return kel::CreateObject(name)->AddComponent<T>();
    }

    void Step(int frames = 1) { runner->Step(frames); }

    ScratchFolder folder;
    kel::LogCapture log;
    FakeSdk* sdk = nullptr;
    std::unique_ptr<kel::Engine> engine;
    std::unique_ptr<kel::HeadlessRunner> runner;
};

}  // namespace gametest
