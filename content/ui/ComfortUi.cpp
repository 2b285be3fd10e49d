/*
 * Builds the settings panel and keeps its two rows in step with the stored settings. A click on a
 * row flips the stored value, then Refresh reads both settings back and shows one state label per
 * row. The panel is built hidden and closed by deactivating it, so OnEnable brings the labels up
 * to date when it opens again.
 */
#include "content/ui/ComfortUi.h"

#include "content/common/Comfort.h"
#include "content/generators/UiShapes.h"
#include "content/ui/Palette.h"
#include "content/ui/UiParts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace content {

using namespace palette;

namespace {

constexpr glm::vec2 kTop{0.5f, 1};
constexpr glm::vec2 kBottom{0.5f, 0};

// A button across the panel: the setting's name, and On or Off beneath it.
ComfortPanel::Row BuildRow(kel::SceneObject* panel, const char* name, const char* key, float y,
                           kel::Button*& button) {
    kel::SceneObject* face = ui::Place(panel, name, kTop, {0, y}, {520, 150});
    button = ui::PushButton(face, kButton, key, 40, kInk);
    // The name takes the face's upper half, the state the lower one.
    kel::SceneObject* top = ui::ButtonTop(*button);
    // Only the label's lower anchor moves, to 45% of the height with its x kept, which leaves the
    // space below to the state labels anchored at 25%.
    if (kel::SceneObject* caption = top->FindChild("Label")) {
        kel::RectTransform* rect = kel::RectOf(*caption);
        rect->SetAnchorMin({rect->AnchorMin().x, 0.45f});
    }
    ComfortPanel::Row row;
    row.on = ui::Place(top, "On", {0.5f, 0.25f}, {0, 0}, {200, 50});
    ui::ButtonCaption(*ui::Display(ui::Caption(row.on, "on", 32, kInk)), kButton);
    row.off = ui::Place(top, "Off", {0.5f, 0.25f}, {0, 0}, {200, 50});
    ui::ButtonCaption(*ui::Display(ui::Caption(row.off, "off", 32, kInk)), kButton);
    return row;
}

}  // namespace

void ComfortPanel::OnEnable() { Refresh(); }

void ComfortPanel::Refresh() {
    auto show = [](Row& row, bool on) {
        // Both labels exist from the start and exactly one is left active. The null checks matter
        // while the panel is being built: the component is added before its rows are assigned, so
        // a Refresh that early has nothing to switch.
        if (row.on) row.on->SetActive(on);
        if (row.off) row.off->SetActive(!on);
    };
    show(lessMotion, comfort::StoredReducedMotion());
    show(highContrast, comfort::StoredHighContrast());
}

void ComfortPanel::ToggleLessMotion() {
    // Flips the stored value, not the label, so the row shows what the store holds afterwards.
    comfort::StoreReducedMotion(!comfort::StoredReducedMotion());
    Refresh();
}

void ComfortPanel::ToggleHighContrast() {
    comfort::StoreHighContrast(!comfort::StoredHighContrast());
    Refresh();
}

ComfortPanel* BuildComfortPanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = ui::Fill(canvas, "ComfortPanel");
    ui::Paint(panel, kShopBackdrop, true);  // nothing behind takes a press while it is open
    auto* comfort = panel->AddComponent<ComfortPanel>();
    ui::Display(ui::Caption(ui::Place(panel, "ComfortTitle", kTop, {0, -110}, {520, 90}), "settings", 62, kInk));
    kel::Button* lessMotion = nullptr;
    kel::Button* highContrast = nullptr;
    // The rows sit 190 units apart and are 150 high, which leaves a gap of 40 between them.
    comfort->lessMotion = BuildRow(panel, "LessMotionButton", "lessmotion", -330, lessMotion);
    comfort->highContrast = BuildRow(panel, "HighContrastButton", "highcontrast", -520, highContrast);
    lessMotion->onClick.Add(comfort, [comfort] { comfort->ToggleLessMotion(); });
    highContrast->onClick.Add(comfort, [comfort] { comfort->ToggleHighContrast(); });
    // Clear of the banner along the bottom edge, where the shop has its own.
    kel::Button* back =
        ui::PushButton(ui::Place(panel, "ComfortBack", kBottom, {0, 165}, {300, 100}), kButton, "back", 44, kInk,
                       IconShape(ButtonIcon::Back));
    back->onClick.Add(comfort, [panel] { panel->SetActive(false); });
    panel->SetActive(false);
    return comfort;
}

}  // namespace content
