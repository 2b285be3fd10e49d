#pragma once
// The real game for the shop tests: the shared game world's Shop() set-up
// (the fake SDK, a fixed clock, the UI system, English texts). OpenShop()
// presses the menu's shop button as a player would.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/sdk/TADManager.h"
#include "src/ui/TUIShop.h"
#include "src/ui/UIManager.h"
#include "shared/FreshStart.h"
#include "shared/GameWorld.h"

namespace shoptest {

class ShopWorld : public ::testing::Test, public gametest::GameWorld {
protected:
    ShopWorld() : GameWorld(GameWorld::Shop()) {}

    void Boot() {
        ASSERT_TRUE(GameWorld::Boot()) << "the tower scene never started";
        Step();
    }

    TUIShop& Shop() { return *UIManager::Instance->ShopPanel; }

    void OpenShop() {
        Press("ShopButton");
        ASSERT_TRUE(Shop().Object().ActiveSelf());
        Step();  // the items' first runs
    }
    void CloseShop() {
        Press("back");
        Step();  // destroys take effect at the end of a frame
    }

    // A click as the UI delivers it, on the named object's button.
    static void Press(const std::string& name) {
        kel::SceneObject* obj = kel::FindObject(name);
        ASSERT_NE(obj, nullptr) << name;
        kel::Button* button = obj->GetComponent<kel::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }

    kel::SceneObject* Item(int id) {
        auto& items = Shop().lst;
        return id < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(id)] : nullptr;
    }
    std::string LabelOf(int id) {
        kel::SceneObject* item = Item(id);
        kel::Text* label = item ? item->GetComponentInChildren<kel::Text>(true) : nullptr;
        return label ? label->text : "<no label>";
    }
    void ClickItem(int id) { Item(id)->GetComponent<kel::Button>()->Click(); }
    kel::SceneObject* ModelOf(int id) {
        kel::SceneObject* holder = Item(id)->FindChild("Item");
        return holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
    }

    // A rewarded video's result as the native SDK sends it.
    static void VideoResult(const std::string& result) { SdkHelper::Instance->SDKCallApp("adsIncentivizedAd|" + result); }
    int VideoRequests() const { return static_cast<int>(sdk->CallsOf("adsIncentivizedAd").size()); }

    static bool Owns(int id) {
        const std::vector<int>& owned = TGameData::Instance->playeritem;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    }
};

}  // namespace shoptest
