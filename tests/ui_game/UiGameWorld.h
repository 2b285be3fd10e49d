#pragma once
// The real game for the panel tests: the shared game world's Screens() set-up
// with one of the real SDK bridges (the desktop stand-in, with or without ad
// fill, or none) behind a spy that notes every call's function name. The
// player's finger is injected through engine/ui's Input.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/none/NoneSdk.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "src/data/TGameData.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"
#include "shared/GameWorld.h"
#include "shared/SdkDouble.h"

namespace uitest {

enum class Sdk { Desktop, DesktopNoFill, None };

inline const char* SdkName(Sdk sdk) {
    switch (sdk) {
        case Sdk::Desktop: return "Desktop";
        case Sdk::DesktopNoFill: return "DesktopNoFill";
        default: return "None";
    }
}

// Runs the desktop SDK's views on unscaled time, as the app's ticker does.
class DesktopClock final : public kel::EngineSystem {
public:
    explicit DesktopClock(kel::DesktopSdk& sdk) : sdk_(sdk) {}
    void FrameEnd() override { sdk_.Tick(kel::Time::UnscaledDeltaTime()); }

private:
    kel::DesktopSdk& sdk_;
};

// The game world of the Screens() set-up, on one of the real SDK bridges
// behind a spy, with a player's taps and drags.
class UiGameWorld : public gametest::GameWorld {
public:
    explicit UiGameWorld(Sdk kind) : GameWorld(Screens(MakeBridge(kind))) {
        spy = dynamic_cast<gametest::SdkDouble*>(kel::Service<kel::NativeBridge>::Get());
        desktop = dynamic_cast<kel::DesktopSdk*>(&spy->Inner());
        if (desktop) engine->AddSystem(std::make_unique<DesktopClock>(*desktop));
    }

    static bool Shown(const char* name) { return kel::FindObject(name) != nullptr; }
    // The text of a shown label, "" when there is none.
    static std::string Label(const char* name) {
        kel::SceneObject* obj = kel::FindObject(name);
        auto* text = obj ? obj->GetComponent<kel::Text>() : nullptr;
        return text ? text->text : std::string();
    }

    // A tap on a shown button: down on its centre for one frame, then up.
    void Tap(const char* name) {
        kel::SceneObject* obj = kel::FindObject(name);
        ASSERT_NE(obj, nullptr) << name << " is not shown";
        kel::ui::LayoutAll({static_cast<float>(kel::Screen::Width()), static_cast<float>(kel::Screen::Height())});
        glm::vec2 at = kel::RectOf(*obj)->ScreenRect().Center();
        kel::Input::SetPointer(at, true);
        Step();
        kel::Input::SetPointer(at, false);
        Step();
    }

    // A finger on the tower: down, a little down the screen (the drag
    // starts), then sideways by dx pixels, then up.
    void Drag(float dx) {
        glm::vec2 at{360, 950};
        kel::Input::SetPointer(at, true);
        Step();
        at.y += 14;
        kel::Input::SetPointer(at, true);
        Step();
        at.x += dx;
        kel::Input::SetPointer(at, true);
        Step();
        kel::Input::SetPointer(at, false);
        Step();
    }

    // The ball hits a deadly piece of the top standing ring.
    void KillBall() {
        TiaoRoad* ring = nullptr;
        for (auto& child : TMap::Instance->MapRoot()->Object().Children())
            if (!child->IsDestroyed())
                if ((ring = child->GetComponent<TiaoRoad>())) break;
        ASSERT_NE(ring, nullptr);
        TiaoTiaoGameManager::Instance->GameOver(ring);
        Step();
    }

    TUIGameOver& GameOverPanel() { return *UIManager::Instance->GameOverPanel; }
    int Interstitials() const { return spy->Count("adsInterstitialAd"); }
    int ReadinessAsks() const { return spy->Count("adsIncentivizedAdReady"); }
    int VideosShown() const { return spy->Count("adsIncentivizedAd"); }

    gametest::SdkDouble* spy = nullptr;  // every call, passed on to the real bridge
    kel::DesktopSdk* desktop = nullptr;  // null with the none SDK

private:
    static std::unique_ptr<kel::NativeBridge> MakeBridge(Sdk kind) {
        std::unique_ptr<kel::NativeBridge> inner;
        if (kind == Sdk::None) inner = std::make_unique<kel::NoneSdk>();
        else inner = std::make_unique<kel::DesktopSdk>(kel::DesktopSdk::Settings{kind == Sdk::Desktop});
        return std::make_unique<gametest::SdkDouble>(std::move(inner));
    }
};

}  // namespace uitest
