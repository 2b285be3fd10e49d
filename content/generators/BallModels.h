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
// There a sphere some 40 pixels across needs half the segments of the shop's
// large one: the sphere (0) and the planet (5) draw a lighter mesh of their own.
#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

namespace content {

struct TowerMaterials;

inline constexpr int kBallModelCount = 12;

// The mesh of ball `id` (0..11), at the size the shop's scale implies.
kel::MeshRef MakeBallModel(int id);
// The lighter mesh ball `id` draws in play (at the same size as the shop's
// mesh); none when it draws the shop's one.
kel::MeshRef MakeInBallModel(int id);
void RegisterBallModels(const TowerMaterials& materials);

// On a model's root: when it first runs inside the player's ball, scales the
// model to `inBall` and draws `inBallMesh` when it has one; in the shop (or
// anywhere else) it leaves it alone.
class BallModelSize final : public kel::Behaviour {
public:
    float inBall = 1;
    kel::MeshRef inBallMesh;

private:
    void Start() override;
};

}  // namespace content
