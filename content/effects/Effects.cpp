/*
 * Builds the objects that play the scene's feedback and hands them the pointers they work on.
 * BuildEffects makes a canvas under the interface for the flash, the red death frame and the point
 * labels, all inactive at first. The panel, its dim, the menu row and the score are looked up by
 * name in the interface canvas, so that has to be built first. RedEdges paints the frame's texture
 * in code.
 */
#include "content/effects/Effects.h"

#include "content/effects/BallSquash.h"
#include "content/effects/CameraShake.h"
#include "content/effects/DeathMoment.h"
#include "content/effects/DeathSplat.h"
#include "content/effects/ScoreFeedback.h"
#include "content/effects/Shatter.h"
#include "content/ui/Outline.h"
#include "content/ui/Palette.h"
#include "content/ui/UiParts.h"
#include <algorithm>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using palette::kPlusInk;
constexpr int kUnderTheInterface = -1;

// Clear in the middle, red toward every edge: the frame of a death, stretched over the screen.
std::shared_ptr<kel::Sprite> RedEdges() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<kel::Texture>("rededges", kSize, kSize, kel::Color{1, 1, 1, 0});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * 2;  // 0 at an edge, 1 in the middle
            // Clear from 22.5% of the way in from an edge. At u = 0.1 in the middle row, edge is
            // 0.2 and a about 0.56; squared below, that gives an alpha byte of 79.
            float a = std::clamp(1 - edge / 0.45f, 0.0f, 1.0f);
            // Four bytes a pixel, row after row. The red goes into the clear pixels too, so
            // blending between neighbours can't bring in the white the texture was filled with.
            std::uint8_t* p = &texture->pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
            p[0] = 0xe6, p[1] = 0x1e, p[2] = 0x2a;
            p[3] = static_cast<std::uint8_t>(a * a * 255.0f + 0.5f);
        }
    texture->MarkChanged();
    return kel::MakeSprite(texture, {0.5f, 0.5f}, "rededges");
}

}  // namespace

void BuildEffects(kel::Scene& scene, kel::Camera& camera, kel::SceneObject& interfaceCanvas) {
    scene.CreateObject("CameraShake")->AddComponent<CameraShake>()->camera = &camera.GetTransform();

    // Its own canvas, under the interface so a panel that comes up covers it;
    // nothing on it catches the pointer.
    kel::SceneObject* canvas = ui::Canvas(scene, "EffectsCanvas", kUnderTheInterface);
    auto* flash = ui::Paint(ui::Fill(canvas, "Flash"), {1, 1, 1, 0}, false);
    flash->Object().SetActive(false);

    scene.CreateObject("Effects")->AddComponent<Shatter>()->flash = flash;
    auto* death = scene.CreateObject("DeathSplat")->AddComponent<DeathSplat>();
    death->splash = kel::resources::Load("SplashFX");
    death->squash = scene.CreateObject("BallSquash")->AddComponent<BallSquash>();

    auto* moment = scene.CreateObject("DeathMoment")->AddComponent<DeathMoment>();
    // The sprite brings the red; the white tint starts clear and DeathMoment changes only its
    // alpha.
    moment->edges = ui::Paint(ui::Fill(canvas, "DeathEdges"), {1, 1, 1, 0}, false);
    moment->edges->sprite = RedEdges();
    moment->edges->Object().SetActive(false);
    // Without a match, panel and dim stay null, which DeathMoment checks for before using them.
    if (kel::SceneObject* panel = interfaceCanvas.FindDescendant("GameOverPanel")) {
        moment->panel = panel;
        if (kel::SceneObject* dim = panel->FindDescendant("Dim")) moment->dim = dim->GetComponent<kel::Image>();
    }
    moment->buttons = interfaceCanvas.FindDescendant("ButtonsPanel");

    auto* feedback = scene.CreateObject("ScoreFeedback")->AddComponent<ScoreFeedback>();
    // By reference, so each label made here is stored in labels itself.
    for (kel::Text*& label : feedback->labels) {
        // Beside the ball, which stands about 195 units above the middle while it falls.
        label = ui::Label(ui::Place(canvas, "PlusPoints", {0.5f, 0.5f}, {95, 215}, {220, 80}), "+1", 56, PointsInk(kPlusInk));
        content::Outline(*ui::Display(label));
        label->raycastTarget = false;
        label->Object().SetActive(false);
    }
    if (kel::SceneObject* score = interfaceCanvas.FindDescendant("txtScore"))
        feedback->score = score->GetComponent<kel::Text>();
}

}  // namespace content
