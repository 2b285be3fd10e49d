/*
 * Walks the outer arc in equal angle steps and emits the corner points of a flat ring piece at
 * both faces.
 */
#include "engine/physics/HullPoints.h"

#include <algorithm>
#include <cmath>

namespace kel {

std::vector<glm::vec3> AnnularSectorPoints(float innerRadius, float outerRadius, float startDegrees,
                                           float sweepDegrees, float thickness, int arcSegments) {
    int segments = std::max(arcSegments, 1);
    std::vector<glm::vec3> points;
    for (int i = 0; i <= segments; ++i) {
        float a = glm::radians(startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(segments));
        glm::vec2 dir{std::cos(a), std::sin(a)};
        for (float z : {0.0f, thickness}) {
            points.emplace_back(dir * outerRadius, z);
            // Inner points are needed at the two ends only: 4 segments give 10 outer and 4 inner
            // points, 14 in all.
            if (i == 0 || i == segments) points.emplace_back(dir * innerRadius, z);
        }
    }
    return points;
}

}  // namespace kel
