/*
 * Boots the tower scene headless at a given screen size and language and flattens its laid-out
 * canvases into a list of paths and elements, which tests can hold against what the real window
 * shows. ReadSceneLayout does the work: Collect walks each canvas's object tree and LookOf works
 * out how each label is drawn. Callers then look elements up by the end of their path.
 */
#include "tests/e2e/SceneLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/scenes/TowerScene.h"
#include "engine/draw/DrawList.h"
#include "engine/core/Screen.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/localization/TiaoLocalizationText.h"
#include "tests/ui_game/UiGameWorld.h"

namespace e2e {

namespace {

// Takes the nearest canvas, starting with the object itself, and gives 1 when there is none above
// it.
float CanvasScale(const kel::SceneObject& obj) {
    for (const kel::SceneObject* o = &obj; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<kel::Canvas>()) return canvas->ScaleFactor();
    return 1;
}

LabelLook LookOf(const kel::Text& text) {
    LabelLook look;
    look.text = text.text;
    look.pixelSize = static_cast<float>(text.fontSize) * CanvasScale(text.Object());
    // Multiplies in the scales below the canvas and stops before the canvas's own. Font size 40,
    // canvas factor 0.5 and one parent scaled 0.8 give 40 * 0.5 * 0.8 = 16 pixels.
    for (const kel::SceneObject* o = &text.Object(); o && !o->GetComponent<kel::Canvas>(); o = o->Parent())
        look.pixelSize *= std::abs(o->transform.LocalScale().y);
    // A label scaled to zero stays at 0 instead of being raised to the smallest size.
    if (look.pixelSize > 0) look.pixelSize = std::max(look.pixelSize, kel::kSmallestTextPixels);  // as drawn
    look.color = text.color;
    look.alignment = text.alignment;
    look.wrap = text.wrap;
    look.typeface = text.typeface;
    if (auto* localized = text.Object().GetComponent<TiaoLocalizationText>();
        localized && TiaoLocalizationManager::Instance) {
        look.text = TiaoLocalizationManager::Instance->GetTiaoValue(localized->key);
        look.localized = true;
    }
    return look;
}

// Parents are listed before their children. An object without a rect adds no element, but its name
// still becomes part of its children's paths; a destroyed one drops its whole subtree.
void Collect(kel::SceneObject& obj, const std::string& parentPath, std::vector<std::pair<std::string, Element>>& out) {
    if (obj.IsDestroyed()) return;
    std::string path = parentPath.empty() ? obj.name : parentPath + "/" + obj.name;
    if (kel::RectTransform* rect = kel::RectOf(obj)) {
        Element e;
        e.rect = rect->ScreenRect();
        if (auto* image = obj.GetComponent<kel::Image>()) {
            e.face = image->color;
            // A button with depth takes presses on a clear rect and shows its face above.
            kel::SceneObject* top = obj.FindChild("Top");
            // Only the colour is taken from "Top"; the sprite and aspect flag stay those of the
            // object's own image.
            if (auto* face = top ? top->GetComponent<kel::Image>() : nullptr; face && image->color.a == 0)
                e.face = face->color;
            e.picture = image->ActiveSprite();
            e.preserveAspect = image->preserveAspect;
        }
        if (auto* text = obj.GetComponent<kel::Text>()) e.label = LookOf(*text);
        out.emplace_back(path, e);
    }
    for (const auto& child : obj.Children()) Collect(*child, path, out);
}

// Opens the shop as its button would; false when the scene has none.
bool OpenShop(uitest::UiGameWorld& world) {
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->ShopPanel) return false;
    ui->OnClickShop();
    world.Step(2);
    return true;
}

}  // namespace

const Element* SceneLayout::Find(const std::string& path) const {
    // A partial path must begin at a whole name: "Play" finds "Canvas/Play" but not
    // "Canvas/Replay". If several match, the first in tree order wins.
    for (const auto& [full, element] : elements)
        if (full == path || (full.size() > path.size() && full.ends_with("/" + path))) return &element;
    return nullptr;
}

const Element& SceneLayout::operator[](const std::string& path) const {
    // A miss is a non-fatal test failure, and the shared empty element keeps the returned
    // reference valid so that the test can go on.
    static const Element none;
    if (const Element* e = Find(path)) return *e;
    ADD_FAILURE() << "the tower scene has no element " << path;
    return none;
}

SceneLayout ReadSceneLayout(glm::ivec2 screen, const std::string& language, bool openShop) {
    SceneLayout layout;
    // Set before the world is built, so the scene boots in this language, and cleared only after
    // the block below has destroyed the world. The failure branches fall through to the reset too,
    // so later tests don't inherit the language.
    kel::Device::OverrideLanguage(kel::LanguageFromFlag(language));
    {
        uitest::UiGameWorld world(uitest::Sdk::None);
        kel::Screen::SetSize(screen.x, screen.y);
        if (!world.Boot() || !UIManager::Instance) {
            layout.error = "the tower scene did not boot headless";
        } else if (openShop && !OpenShop(world)) {
            layout.error = "the tower scene has no shop";
        } else {
            for (kel::Canvas* canvas : kel::ui::LayoutAll(glm::vec2(screen)))
                Collect(canvas->Object(), "", layout.elements);
            for (const content::ColorSet& set : content::TowerColorSets()) layout.backgrounds.push_back(set.background);
            layout.ok = true;
        }
    }
    kel::Device::OverrideLanguage(std::nullopt);
    return layout;
}

}  // namespace e2e
