#pragma once
// A smashed ring shatters: copies of its pieces, taken from a pool made up
// front, fly outward with spin and shrink away in about 0.4 s, with a short
// camera shake and a white flash. Listens to PlayEvents::Smashing; the ring
// itself goes as the rules say. Its object sleeps (inactive) between smashes.
// At level complete the last ring bursts the same way, harder: copies of its
// pieces fly out while the ring itself stays for the ball to bounce on.
#include <array>
#include <random>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kel {
class Image;
class MeshRenderer;
class SceneObject;
}  // namespace kel
class TiaoRoad;

namespace content {

class Shatter final : public kel::Behaviour {
public:
    static constexpr int kShards = 16;
    static constexpr float kSeconds = 0.4f;

    kel::Image* flash = nullptr;  // a full-screen white image, clear when idle

    int Flying() const;  // shards in the air now

private:
    struct Shard {
        kel::SceneObject* object = nullptr;
        kel::MeshRenderer* renderer = nullptr;
        glm::vec3 velocity{0}, spinAxis{0, 1, 0};
        float age = 0;
        bool flying = false;
    };

    void OnCreate() override;
    void Update() override;
    void Break(TiaoRoad& ring, float power = 1);
    void BurstLastRing();

    std::array<Shard, kShards> shards_{};
    int next_ = 0;
    float flashLeft_ = 0;
    std::minstd_rand random_{29};  // its own: the game's draws stay as they are
};

}  // namespace content
