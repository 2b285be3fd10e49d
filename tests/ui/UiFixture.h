#pragma once
// The shared World (a fresh engine stepped headless) with the UI system on a
// 720x1280 screen, helpers to build a canvas and elements, and a journal
// behaviour that records pointer events.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "shared/World.h"

namespace kel::testing {

// Writes "<object>:<event> <x>,<y> d<dx>" for each pointer event it receives,
// and keeps the "Mouse X" axis seen during drag begin and move.
class PointerJournal : public Behaviour,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    explicit PointerJournal(std::vector<std::string>& lines) : lines_(lines) {}

    std::vector<float> axis;
    std::function<void()> onDrag;

    void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(const PointerEventData& e) override {
        Note("Begin", e);
        axis.push_back(Input::GetAxis("Mouse X"));
    }
    void OnDrag(const PointerEventData& e) override {
        Note("Drag", e);
        axis.push_back(Input::GetAxis("Mouse X"));
        if (onDrag) onDrag();
    }
    void OnEndDrag(const PointerEventData& e) override { Note("End", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        lines_.push_back(Object().name + ":" + what + " " + Xy(e.position) + " d" + std::to_string(int(e.delta.x)));
    }
    static std::string Xy(glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    std::vector<std::string>& lines_;
};

class UiTest : public ::testing::Test, public gametest::World {
protected:
    UiTest() {
        Screen::SetSize(720, 1280);
        InstallUi(*engine);
    }
    ~UiTest() override {
        Input::Reset();
        Stop();  // the journals point at `events`: the engine ends before it goes
    }

    // A canvas matching the reference height: on 720x1280, units are pixels.
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject* obj = CreateObject(name);
        auto* canvas = obj->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        obj->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
        return canvas;
    }

    // An element with a raycast-target image, at `topLeft` (canvas units from
    // the parent's top-left corner, y down) with `size`.
    SceneObject* MakeBox(const std::string& name, SceneObject* parent, glm::vec2 topLeft, glm::vec2 size) {
        SceneObject* obj = CreateObject(name, parent);
        auto* rt = obj->AddComponent<RectTransform>();
        rt->SetPivot({0, 1});
        rt->SetAnchoredRect({0, 1}, {topLeft.x, -topLeft.y}, size);
        obj->AddComponent<Image>();
        return obj;
    }

    // One frame with the pointer injected.
    void Frame(glm::vec2 position, bool down) {
        Input::SetPointer(position, down);
        runner->Step();
    }

    std::vector<std::string> events;
};

}  // namespace kel::testing
