#pragma once
// A death is held for a moment before the game-over panel comes: for
// kHoldSeconds the player sees the flattened ball, a red flash at the screen's
// edges, the shake, and hears the thud; then the panel's contents and the
// menu row slide up from below and the dim fades in, settled by
// kHoldSeconds + kSlideSeconds. Only how the panel looks moves: it is up,
// and its countdown runs, from the contact on, as the rules say. Unscaled
// time (the game is paused). Listens to PlayEvents::Died; asleep between
// deaths.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace kel {
class Image;
class RectTransform;
class SceneObject;
}  // namespace kel

namespace content {

class DeathMoment final : public kel::Behaviour {
public:
    static constexpr float kHoldSeconds = 0.36f;
    static constexpr float kSlideSeconds = 0.14f;
    static constexpr float kFlashSeconds = 0.45f;

    kel::SceneObject* panel = nullptr;    // the game-over panel: its contents slide
    kel::Image* dim = nullptr;            // the panel's dim, faded in
    kel::SceneObject* buttons = nullptr;  // the menu row, slides with it
    kel::Image* edges = nullptr;          // a full-screen red frame, clear when idle

    bool Holding() const { return age_ < kHoldSeconds + kSlideSeconds; }

private:
    struct Held {
        kel::RectTransform* rect = nullptr;
        glm::vec2 rest{0};
    };

    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Begin();
    void Apply(float drop, float dimShare);
    void End();

    std::vector<Held> held_;
    kel::Color dimRest_{};
    float age_ = kHoldSeconds + kSlideSeconds;
};

}  // namespace content
