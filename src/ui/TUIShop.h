#pragma once
// TUIShop: the ball shop, on the shop panel's object. UIManager shows the
// panel and calls LoadItem; the panel's child "back" closes it.
//
// LoadItem copies one `shoupitem` per ball of TMap::balls into `grid`, each
// named by its ball id, with a copy of the ball model under its child "Item"
// moved to the interface layer (5). ReFreshItem labels and colours them:
// owned balls say "use" (or "used" for the ball in use) in the ball
// material, locked ones take the locked material and say how they unlock.
//
// A click on an owned ball selects it at once. Balls 8 and up unlock by a
// rewarded video (routed through TADManager as AdType::Unlock); a video
// watched to the end gives, stores and selects the ball. Locked balls up to 7
// come by days played in a row (TGameData), so clicking them does nothing.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"

namespace kel {
class SceneObject;
}

class TUIShop final : public kel::Behaviour {
public:
    kel::TemplateRef shoupitem;  // a button with a child "Item" and a text label below it
    kel::SceneObject* grid = nullptr;
    std::vector<kel::SceneObject*> lst;  // the open shop's items, by ball id
    int itemUnlock = 0;                  // the ball clicked last

    static constexpr int kInterfaceLayer = 5;
    static constexpr int kFirstVideoBall = 8;  // this id and up unlock by a rewarded video

    // The model scale an item shows ball `id` at.
    static float ModelScale(int id);

    void LoadItem();
    void UnLockItem();
    void UnloadItem();

private:
    void Start() override;
    void ReFreshItem();
    void OnClick(kel::SceneObject* obj);
    void CallBack(const std::string& result);
    void BuildItem(int id);
    static bool Owns(int id);
};
