#pragma once
// The root of a UI tree. Every root canvas (one with no canvas above it) is
// laid out over the whole screen (see Layout.h) and drawn after the 3D
// cameras, canvases by ascending sortingOrder, ties in hierarchy order.
// A canvas nested in another one is laid out like any other element.
//
// Canvas units: the screen size divided by the canvas's scale factor, which
// its CanvasScaler decides (1 without one).
#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kel {

class Camera;
class CanvasScaler;
class Graphic;
class GridLayout;
class RectTransform;

// A graphic below a canvas, with the product of the local scales between the
// two (its object's own included): text grows with the rects it is scaled with.
struct PlacedGraphic {
    Graphic* graphic;
    float scaleBelowCanvas;
};

class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    bool overlay = true;            // screen space on top of everything
    Camera* worldCamera = nullptr;  // !overlay: the camera whose view the canvas sits in
    float planeDistance = 100;      // !overlay: distance of the canvas plane from that camera

    // Results of the last layout.
    float ScaleFactor() const { return scaleFactor_; }  // screen pixels per canvas unit
    glm::vec2 Size() const { return size_; }            // in canvas units

private:
    friend struct CanvasLayout;
    friend struct CanvasGraphics;
    friend class UiSystem;
    float scaleFactor_ = 1;
    glm::vec2 size_{0, 0};
    // What the last layout covered, to tell whether it still holds.
    bool laid_ = false;
    glm::vec2 laidScreen_{0, 0};
    std::uint64_t laidStructure_ = 0;  // the object's SubtreeVersion() then
    std::uint64_t laidPoses_ = 0;      // its PosesBelowVersion() then
    std::uint64_t laidEdits_ = 0;      // RectTransform::EditCount() then
    std::vector<RectTransform*> rects_;  // every rect below in an active branch, in layout order
    std::vector<GridLayout*> grids_;
    // Its object's scaler, found when the object's SubtreeVersion() was scalerFor_.
    CanvasScaler* scaler_ = nullptr;
    std::uint64_t scalerFor_ = 0;
    bool scalerKnown_ = false;
    // Its graphics in draw order, found when the object's SubtreeVersion() was
    // graphicsFor_, their scales when its PosesBelowVersion() was scalesFor_.
    mutable std::vector<PlacedGraphic> graphics_;
    mutable std::uint64_t graphicsFor_ = 0;
    mutable std::uint64_t scalesFor_ = 0;
    mutable bool graphicsKnown_ = false;
    // What the UI system saw of it at a frame's start: the frame, its tree's
    // version then, and the stamp its graphics on screen were given.
    long long seenAtFrame_ = -1;
    std::uint64_t seenVersion_ = 0;
    std::uint64_t seenStamp_ = 0;
};

// Decides the canvas's scale factor from the screen size.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                     // ConstantPixelSize
    glm::vec2 referenceResolution{720, 1280};  // ScaleWithScreenSize
    // 0 matches the reference width, 1 the reference height; between blends
    // on a log scale: scale = 2^lerp(log2(w/refW), log2(h/refH), match).
    float matchWidthOrHeight = 0;

    // Remembers its last answer: asked every frame, the screen and the
    // settings seldom change.
    float ScaleFor(glm::vec2 screenSize) const;

private:
    struct Inputs {
        ScaleMode mode;
        float scaleFactor;
        glm::vec2 referenceResolution;
        float matchWidthOrHeight;
        glm::vec2 screenSize;
        bool operator==(const Inputs& o) const { return std::memcmp(this, &o, sizeof(Inputs)) == 0; }
    };
    static_assert(sizeof(Inputs) == 7 * 4, "no padding: compared as bytes");
    float Compute(glm::vec2 screenSize) const;
    mutable bool answered_ = false;
    mutable Inputs answeredFor_{};
    mutable float answer_ = 1;
};

}  // namespace kel
