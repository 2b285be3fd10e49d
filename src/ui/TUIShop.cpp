/*
 * Builds the grid and derives each item's look from the owned list and the selected ball, which
 * are kept in TGameData and not here. LoadItem creates the items through BuildItem and finishes
 * with ReFreshItem; selecting and unlocking go back through ReFreshItem too. A click selects a
 * ball, is ignored, or starts a video whose result comes back through CallBack to UnLockItem. An
 * item's place in lst, its name and its ball id are the same number, and the methods rely on that.
 */
#include "src/ui/TUIShop.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TMap.h"
#include "src/game/TiaoSoundManager.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/sdk/TADManager.h"

namespace {

constexpr int kLastDayBall = 7;  // login days unlock balls up to this id

std::string Localized(const char* key) {
    auto* table = kel::InstanceOf<TiaoLocalizationManager>();
    return table ? table->GetTiaoValue(key) : std::string();
}

void SelectBall(int id) {
    if (TGameData* data = kel::InstanceOf<TGameData>()) data->TSelectBall(id);
    if (TMap* map = kel::InstanceOf<TMap>()) map->LoadBall();
}

void SetMaterial(kel::SceneObject& root, const std::shared_ptr<kel::Material>& material) {
    for (auto* renderer : root.GetComponentsInChildren<kel::MeshRenderer>(true)) renderer->material = material;
}

}  // namespace

// BuildItem sets this as the copy's local scale, replacing the one it came with. An id without a
// rule here, such as 4 or 11, gets 1.
float TUIShop::ModelScale(int id) {
    if (id == 3 || id == 5) return 0.2f;
    if (id >= 6 && id <= 10) return 0.5f;
    return 1.0f;
}

bool TUIShop::Owns(int id) {
    TGameData* data = kel::InstanceOf<TGameData>();
    // Without game data nothing counts as owned, so each ball is drawn as locked.
    if (!data) return false;
    const std::vector<int>& owned = data->playeritem;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

void TUIShop::Start() {
    kel::SceneObject* back = Object().FindChild("back");
    if (!back) return;
    if (auto* button = back->GetComponent<kel::Button>()) button->onClick.Add(this, [this, back] { OnClick(back); });
}

void TUIShop::LoadItem() {
    // Opened again without a close in between: start from an empty grid.
    if (!lst.empty()) {
        for (kel::SceneObject* item : lst) kel::Destroy(item);
        lst.clear();
    }
    TMap* map = kel::InstanceOf<TMap>();
    if (!map || !shoupitem) return;
    // Ascending ids matter: BuildItem appends to lst, and ReFreshItem later takes the index there
    // as the ball id.
    for (int id = 0; id < static_cast<int>(map->balls.size()); ++id) BuildItem(id);
    ReFreshItem();
}

void TUIShop::BuildItem(int id) {
    TMap* map = kel::InstanceOf<TMap>();
    if (!map) return;
    kel::SceneObject* ballCopy = kel::Instantiate(map->balls[static_cast<std::size_t>(id)]);
    kel::SceneObject* item = kel::Instantiate(shoupitem);
    // OnClick parses this name back into the id, so it must stay a plain number.
    item->name = std::to_string(id);

    item->SetParent(grid, true);
    // Scale and position are relative to the parent, so they are set after the item has joined the
    // grid.
    item->transform.SetLocalScale({1, 1, 1});
    item->transform.SetLocalPosition({0, 0, 0});

    kel::SceneObject* holder = item->FindChild("Item");
    if (ballCopy && holder) {
        ballCopy->SetParent(holder, true);  // keeps its world rotation
        ballCopy->transform.SetLocalScale(glm::vec3(ModelScale(id)));
        ballCopy->transform.SetLocalPosition({0, 0, 0});
    } else if (ballCopy) {
        kel::Destroy(ballCopy);  // nowhere to show it, and it must not outlive the item
    }

    item->SetActive(true);
    // Runs after the ball copy was put under the holder; earlier, its renderers would not be found
    // here and would keep their old layer.
    if (holder)
        for (auto* renderer : holder->GetComponentsInChildren<kel::MeshRenderer>(true))
            renderer->Object().layer = kInterfaceLayer;
    if (auto* button = item->GetComponent<kel::Button>()) button->onClick.Add(this, [this, item] { OnClick(item); });
    lst.push_back(item);
}

void TUIShop::ReFreshItem() {
    auto* colors = kel::InstanceOf<TiaoTiaoColorManager>();
    TGameData* data = kel::InstanceOf<TGameData>();
    // The fallback 0 never marks a ball as used, because Owns answers false for each id when there
    // is no game data.
    int selected = data ? data->TSelectBall() : 0;
    for (std::size_t i = 0; i < lst.size(); ++i) {
        int id = static_cast<int>(i);
        kel::SceneObject& item = *lst[i];
        kel::Text* label = item.GetComponentInChildren<kel::Text>(true);
        std::string text;
        if (Owns(id)) {
            text = Localized(id == selected ? "used" : "use");
            if (colors) SetMaterial(item, colors->BallMaterila);
        } else {
            // Ball 3 reads "3 " followed by the "unlockday" text, the id being the number of days;
            // from ball 8 on the text has no number.
            text = id <= kLastDayBall ? std::to_string(id) + " " + Localized("unlockday") : Localized("moveunlock");
            if (colors) SetMaterial(item, colors->UnlockMaterila);
        }
        if (label) label->text = text;
    }
}

void TUIShop::OnClick(kel::SceneObject* obj) {
    // The back button shares this handler and is told apart by name, before the name is read as a
    // number.
    if (obj->name == "back") {
        UnloadItem();
        return;
    }
    int id = 0;
    const std::string& name = obj->name;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    // Parsing stops at the first character that is no digit, so "12a" yields 12 without an error;
    // comparing end with the end of the name rejects it.
    if (ec != std::errc() || end != name.data() + name.size()) return;  // not one of our items
    // Kept in a member because the video's result carries no ball id; UnLockItem reads it when the
    // result arrives.
    itemUnlock = id;
    if (Owns(id)) {
        SelectBall(id);
        ReFreshItem();
        return;
    }
    if (id < kFirstVideoBall) return;  // these come by days in a row only
    TADManager* ads = kel::InstanceOf<TADManager>();
    SdkHelper* sdk = kel::InstanceOf<SdkHelper>();
    if (!ads || !sdk) return;
    // Subscribe first: a video that is not ready answers inside the request.
    ads->adsIncentCallBack.Add(this, [this](const std::string& r) { CallBack(r); });
    ads->adType = AdType::Unlock;
    sdk->adsIncentivizedAd();
}

void TUIShop::CallBack(const std::string& result) {
    TADManager* ads = kel::InstanceOf<TADManager>();
    if (!ads || ads->adType != AdType::Unlock) return;  // someone else's video: stay subscribed
    if (result == "1") UnLockItem();
    // Any result for this purpose ends the subscription, paid or not, and the next click on a
    // locked video ball adds it again.
    ads->adsIncentCallBack.Remove(this);
}

void TUIShop::UnLockItem() {
    TGameData* data = kel::InstanceOf<TGameData>();
    // The ownership test keeps an id from entering the list twice if a second result arrives for
    // the same ball.
    if (!data || Owns(itemUnlock)) return;
    // The id must be in the list before Save, to be stored with it, and before ReFreshItem, which
    // would otherwise still draw the ball as locked.
    data->playeritem.push_back(itemUnlock);
    data->Save();
    SelectBall(itemUnlock);
    ReFreshItem();
    if (TiaoSoundManager* sound = kel::InstanceOf<TiaoSoundManager>()) sound->PlayCoin();  // the new ball is yours
}

void TUIShop::UnloadItem() {
    for (kel::SceneObject* item : lst) kel::Destroy(item);
    // Emptied together with the destroy calls, so no pointer to a destroyed item stays behind for
    // ReFreshItem or the next LoadItem.
    lst.clear();
    Object().SetActive(false);
}
