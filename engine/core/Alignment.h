#pragma once
// Where content sits inside a rectangle: text in its label, overlay labels,
// cells of a grid layout.
namespace kel {

enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 along x (left to right) and along y (top to bottom).
inline float AlignmentX(Alignment a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AlignmentY(Alignment a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace kel
