#include "engine/ui/UiSystem.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"

namespace kel {

namespace {
glm::vec2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

std::uint64_t lastStamp = 0;  // one count for every canvas, so no two share a stamp

}  // namespace

// The top-most raycast target under the point among laid-out canvases (back
// to front); for a press, only among those on screen as the frame began.
SceneObject* UiSystem::TopTarget(const std::vector<Canvas*>& canvases, glm::vec2 screenPos, bool press) {
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<PlacedGraphic>& graphics = ui::GraphicsOf(**c);
        for (auto p = graphics.rbegin(); p != graphics.rend(); ++p) {
            const Graphic& g = *p->graphic;
            if (press && ((*c)->seenAtFrame_ != Time::FrameCount() || g.onScreenStamp_ != (*c)->seenStamp_)) continue;
            if (g.IsEnabled() && g.raycastTarget && g.ScreenRect().Contains(screenPos)) return &g.Object();
        }
    }
    return nullptr;
}

UiSystem::UiSystem() : lifeline_(std::make_unique<Action<>>()) { Input::Reset(); }

SceneObject* UiSystem::Raycast(glm::vec2 screenPos) const {
    return TopTarget(ui::LayoutAll(ScreenSize()), screenPos, false);
}

// Each canvas on screen notes the frame; its graphics on screen are stamped
// again only when its tree changed since the last frame start that saw it
// (a graphic is shown, hidden, added or moved only through its tree), so a
// steady frame stamps nothing. A graphic shown later in the frame keeps an
// older stamp, or none, and takes no press.
void UiSystem::FrameStart() {
    for (Canvas* c : ui::RootCanvases()) {  // on screen or not: no rect is read here
        const std::uint64_t version = c->Object().SubtreeVersion();
        if (c->seenAtFrame_ < 0 || c->seenVersion_ != version) {
            c->seenStamp_ = ++lastStamp;
            c->seenVersion_ = version;
            for (const PlacedGraphic& p : ui::GraphicsOf(*c))
                if (p.graphic->IsEnabled()) p.graphic->onScreenStamp_ = c->seenStamp_;
        }
        c->seenAtFrame_ = Time::FrameCount();
    }
}

UiSystem::Handler UiSystem::Watch(SceneObject* obj, Behaviour* witness) {
    // One behaviour may be witness for several roles of a press, so it joins only once.
    if (!lifeline_->Contains(witness)) lifeline_->Add(witness, [] {});
    return {obj, witness};
}

bool UiSystem::Alive(const Handler& h) const {
    // The witness tests come first: an empty Handler has a null object, and the object of a dead
    // witness must not be read.
    return h.witness && lifeline_->Contains(h.witness) && !h.object->IsDestroyed();
}

template <class... I>
UiSystem::Handler UiSystem::FindHandler(SceneObject* from) {
    // The nearest ancestor wins, and one matching interface is enough: a behaviour with only
    // IEndDragHandler still makes its object the drag receiver. A null start gives an empty
    // Handler.
    for (SceneObject* o = from; o; o = o->Parent())
        for (auto& b : o->Behaviours())
            if (b->IsEnabled() && (As<I>(b.get()) || ...)) return Watch(o, b.get());
    return {};
}

template <class I, class Fn>
void UiSystem::Send(const Handler& h, Fn&& deliver) {
    if (!Alive(h)) return;
    auto receivers = receivers_.Take();  // a handler may add behaviours
    for (auto& b : h.object->Behaviours()) receivers->push_back(b.get());
    for (Behaviour* b : *receivers) {
        auto* target = As<I>(b);
        // Asked for each receiver, because an earlier one in the same send may have disabled it or
        // destroyed the object.
        if (!target || !b->IsEnabled() || b->Object().IsDestroyed()) continue;
        LogFailure([&] { deliver(*target); }, [&] { return "UI event on '" + b->Object().name + "' failed"; });
    }
}

PointerEventData UiSystem::EventAt(glm::vec2 position, glm::vec2 delta) const {
    return {position, delta, pressPosition_, Alive(press_) ? press_.object : nullptr};
}

void UiSystem::UiEvents() {
    // Rects are fresh every frame, headless too, so anyone reading a widget's
    // screen rectangle (tests, the autoplay player) sees where it is now.
    const auto& canvases = ui::LayoutAll(ScreenSize());
    glm::vec2 position = Input::PointerPosition();
    if (Input::PointerPressedThisFrame()) {
        SceneObject* hit = nullptr;
        if (pressing_) {
            Release(position);
            // The release's handlers may have moved or hidden things.
            hit = TopTarget(ui::LayoutAll(ScreenSize()), position, true);
        } else {
            hit = TopTarget(canvases, position, true);  // nothing has run since the layout
        }
        Press(position, hit);
    } else if (pressing_ && Input::PointerDown()) {
        Hold(position, Input::PointerDelta());
    } else if (pressing_) {
        Release(position);
    }
}

void UiSystem::Press(glm::vec2 position, SceneObject* hit) {
    // Drops the previous press's witnesses, so it has to come before the Watch and FindHandler
    // calls that add new ones.
    lifeline_ = std::make_unique<Action<>>();
    press_ = hit ? Watch(hit, hit->Behaviours().front().get()) : Handler{};
    down_ = FindHandler<IPointerDownHandler>(hit);
    up_ = FindHandler<IPointerUpHandler>(hit);
    click_ = FindHandler<IPointerClickHandler>(hit);
    drag_ = FindHandler<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit);
    pressPosition_ = position;
    // Set even when nothing was hit: the handlers are then empty and the gesture sends nothing.
    pressing_ = true;
    dragging_ = false;
    PointerEventData e = EventAt(position, {0, 0});
    Send<IPointerDownHandler>(down_, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::Hold(glm::vec2 position, glm::vec2 delta) {
    PointerEventData e = EventAt(position, delta);
    // Strictly more than the threshold: with 10 pixels, a move of (6, 8) has length 10 and starts
    // no drag.
    if (!dragging_ && Alive(drag_) && glm::length(position - pressPosition_) > dragThreshold) {
        dragging_ = true;
        Send<IBeginDragHandler>(drag_, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (dragging_ && delta != glm::vec2(0)) Send<IDragHandler>(drag_, [&](IDragHandler& h) { h.OnDrag(e); });
}

void UiSystem::Release(glm::vec2 position) {
    PointerEventData e = EventAt(position, {0, 0});
    if (dragging_) Send<IEndDragHandler>(drag_, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    Send<IPointerUpHandler>(up_, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares handlers, not hit objects, so pressing a button's label and releasing on its icon
    // still clicks. Raycast lays out again because the pointer-up handlers may have moved things.
    if (!dragging_ && Alive(click_) && FindHandler<IPointerClickHandler>(Raycast(position)).object == click_.object)
        Send<IPointerClickHandler>(click_, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    press_ = down_ = up_ = click_ = drag_ = {};
    pressing_ = dragging_ = false;
}

UiSystem& InstallUi(Engine& engine) {
    if (auto* ui = engine.GetSystem<UiSystem>()) return *ui;
    return *engine.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace kel
