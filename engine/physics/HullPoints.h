#pragma once
// Point sets for ConvexHullCollider.
#include <vector>

#include <glm/glm.hpp>

namespace kel {

// A flat annular sector in the XY plane: between innerRadius and outerRadius,
// from startDegrees turning sweepDegrees from +X toward +Y, and from z = 0 to
// z = thickness. The outer arc is split into arcSegments chords (its hull
// leaves the inner arc as one chord). Turned by Euler (90, 0, a) it lies flat
// in XZ with its top face at y = 0, its angles now measured from +X toward +Z
// and shifted by a: the way a ring lays piece k with a = 30 * k.
std::vector<glm::vec3> AnnularSectorPoints(float innerRadius, float outerRadius, float startDegrees,
                                           float sweepDegrees, float thickness, int arcSegments = 4);

}  // namespace kel
