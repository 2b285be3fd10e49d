#pragma once
// Level complete celebrates: confetti shoots up from both bottom corners
// across the whole screen, whatever its height, spinning as it falls; the
// panel's pieces ease in from small, the button to press breathes with a
// ripple going out from it for as long as the panel is up, and the progress
// bar shows full. Starts each time the panel comes up; unscaled
// time. The confetti is a pool made up front.
#include <array>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kel {
class Image;
class SceneObject;
}  // namespace kel

namespace content {

class LevelUpCelebration final : public kel::Behaviour {
public:
    static constexpr int kConfetti = 56;
    static constexpr int kSmallConfetti = 6;  // with less motion: a few bits, a short way
    static constexpr float kFallSeconds = 2.4f;
    static constexpr float kEaseSeconds = 0.35f;

    std::vector<kel::SceneObject*> easeIn;  // grow from small to full size
    kel::SceneObject* fullBar = nullptr;    // shown: the level's bar full
    kel::SceneObject* invite = nullptr;     // breathes once in: the button to press
    kel::Image* ripple = nullptr;           // its outline, going out and fading from under it
    static constexpr float kInviteAfter = kEaseSeconds + 0.6f;
    static constexpr float kRippleSeconds = 1.2f;

    bool Falling() const { return age_ < kFallSeconds; }

private:
    struct Bit {
        kel::Image* image = nullptr;
        glm::vec2 start{0}, velocity{0};
        float spin = 0;  // degrees a second
    };

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void MoveConfetti();
    void Invite();

    std::array<Bit, kConfetti> bits_{};
    float age_ = kFallSeconds;
    std::minstd_rand random_{41};  // its own: the game's draws stay as they are
};

}  // namespace content
