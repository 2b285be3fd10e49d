#pragma once
// The twelve ball models, registered as "Item/00".."Item/11" (ball ids 0–11),
// replacing whatever stood there. Each is one procedural mesh in the shared
// ball material on the template's root:
//   0 sphere        1 faceted gem      2 rounded cube     3 football
//   4 donut         5 ringed planet    6 star             7 capsule
//   8 cut diamond   9 spiked mine     10 pumpkin         11 crystal
//
// The shop shows balls 3 and 5 at scale 0.2 and 6–10 at 0.5, so those meshes
// are made 5× and 2× larger than the others: every item then looks the same
// size. In the ball itself a model is put at scale 1, so BallModelSize
// brings those back to the size of the others once it sits in the ball.
#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

namespace content {

struct TowerMaterials;

inline constexpr int kBallModelCount = 12;

// The mesh of ball `id` (0..11), at the size the shop's scale implies.
kel::MeshRef MakeBallModel(int id);
void RegisterBallModels(const TowerMaterials& materials);

// On a model's root: when it first runs inside the player's ball, scales the
// model to `inBall`; in the shop (or anywhere else) it leaves it alone.
class BallModelSize final : public kel::Behaviour {
public:
    float inBall = 1;

private:
    void Start() override;
};

}  // namespace content
