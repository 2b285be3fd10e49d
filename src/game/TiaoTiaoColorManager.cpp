/*
 * Chooses one index into the parallel colour lists at Start and lets Repaint apply that entry to
 * the camera and the shared materials, which can be repeated without a new choice.
 */
#include "src/game/TiaoTiaoColorManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"

TiaoTiaoColorManager* TiaoTiaoColorManager::Instance = nullptr;
kel::Color TiaoTiaoColorManager::BallColor{0, 0, 0, 0};

namespace {

void Paint(const std::shared_ptr<kel::Material>& material, const kel::Color& color) {
    if (material) material->color = color;
}

}  // namespace

void TiaoTiaoColorManager::Start() {
    Instance = this;
    int n = static_cast<int>(BackgroundColors.size());
    if (n == 0) return;  // no palette: the scene keeps its own colours
    _colorID = kel::Random::Range(0, n);
    Repaint();
}

void TiaoTiaoColorManager::Repaint() {
    std::size_t id = static_cast<std::size_t>(_colorID);
    // Also covers a palette that is empty or has become shorter than the chosen index.
    if (BackgroundColors.size() <= id) return;
    // Checked before the first colour is written, so an incomplete set changes nothing instead of
    // leaving a mixture of two sets.
    if (BallsColors.size() <= id || PieceColors.size() <= id || FailPieceColors.size() <= id ||
        CylinderColors.size() <= id) {
        kel::log::Error("TiaoTiaoColorManager: colour set " + std::to_string(id) + " is incomplete");
        return;
    }
    if (MainCamera) MainCamera->background = BackgroundColors[id];
    Paint(BallMaterila, BallsColors[id]);
    Paint(PieceMaterila, PieceColors[id]);
    Paint(FailPieceMaterila, FailPieceColors[id]);
    Paint(CylinderMaterila, CylinderColors[id]);
    BallColor = BallsColors[id];
}

void TiaoTiaoColorManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
