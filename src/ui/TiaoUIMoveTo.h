#pragma once
// TiaoUIMoveTo: moves its object's local position along `movePoint`, in
// order, at most `speed` local units per second of scaled time (so it stands
// still at time scale 0), once or — with `Loop` — round and round.
//
// Each enabling with `PlayOnStart` set starts the motion routine; disabling
// ends it. The point being approached (`inedx`) and the position survive a
// disable, so the object carries on from where it stopped; a finished path
// without `Loop` never moves again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

class TiaoUIMoveTo final : public kel::Behaviour {
public:
    bool Loop = false;
    bool PlayOnStart = false;
    float speed = 0;
    std::vector<glm::vec3> movePoint;  // local positions, visited in order

    int PointIndex() const { return inedx; }
    bool IsMoving() const { return isMove; }

private:
    void OnEnable() override;
    void OnDisable() override;
    kel::Routine Move();
    // One frame's move toward the current point; false once the path is over.
    bool Step();

    int inedx = 0;
    bool isMove = true;
};
