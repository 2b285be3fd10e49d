#pragma once
// Interfaces a behaviour implements to receive pointer events from the UI
// system (UiSystem.h). Positions are screen pixels, origin top-left, y down.
#include <glm/glm.hpp>

namespace kel {

class SceneObject;

struct PointerEventData {
    glm::vec2 position{0, 0};       // where the pointer is now
    glm::vec2 delta{0, 0};          // movement since the previous frame
    glm::vec2 pressPosition{0, 0};  // where the press began
    SceneObject* pressTarget = nullptr;  // the raycast target the press began on
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData&) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData&) = 0;
};

}  // namespace kel
