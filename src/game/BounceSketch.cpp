/*
 * Each contact overwrites the body's whole velocity, so the throw never depends on the fall speed;
 * unset pointers are skipped.
 */
#include "src/game/BounceSketch.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"

void BounceSketch::Start() { kel::Physics::World().SetGravity({0, -20, 0}); }

void BounceSketch::OnContactBegin(const kel::Contact&) {
    if (BallAnim) BallAnim->SetTrigger("Jump");
    if (BallRB) BallRB->SetVelocity({0, 8, 0});
}
