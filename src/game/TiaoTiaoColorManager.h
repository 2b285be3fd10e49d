#pragma once
// TiaoTiaoColorManager: picks one colour set per load of the tower scene when
// it first runs, and recolours the camera background and the shared materials
// of ball, pieces, deadly pieces and cylinder (every user at once). BallColor
// is static: it keeps the last set's ball colour across reloads (all zeros
// before the first set), for effects made before a new set is chosen.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace kel {
class Camera;
}

class TiaoTiaoColorManager final : public kel::Behaviour {
public:
    static TiaoTiaoColorManager* Instance;

    // One entry per colour set; every list at least as long as BackgroundColors.
    std::vector<kel::Color> BackgroundColors;
    std::vector<kel::Color> BallsColors;
    std::vector<kel::Color> PieceColors;
    std::vector<kel::Color> FailPieceColors;
    std::vector<kel::Color> CylinderColors;
    std::shared_ptr<kel::Material> BallMaterila;
    std::shared_ptr<kel::Material> PieceMaterila;
    std::shared_ptr<kel::Material> FailPieceMaterila;
    std::shared_ptr<kel::Material> CylinderMaterila;
    std::shared_ptr<kel::Material> UnlockMaterila;  // the shop's locked balls; never recoloured
    kel::Camera* MainCamera = nullptr;

    static kel::Color BallColor;

    int ColorId() const { return _colorID; }
    // Paints the chosen set again, after its lists changed (a comfort setting).
    void Repaint();

private:
    void Start() override;
    void OnDestroy() override;

    int _colorID = 0;
};
