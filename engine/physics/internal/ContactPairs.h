#pragma once
// The collider pairs touching after each step, and which of them are new.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class btDispatcher;
class btPersistentManifold;
class btManifoldPoint;

namespace kel {
class Collider;
}

namespace kel::physics_internal {

struct TouchingPair {
    Collider* a;
    Collider* b;
    glm::vec3 pointOnA;
    glm::vec3 pointOnB;
    glm::vec3 normalOnA;  // unit, from b toward a
};

class ContactPairs {
public:
    // Room for the pairs a busy step touches (a ball on a piece and in a
    // ring's volume, say), so the lists are not grown in the middle of play.
    static constexpr std::size_t kPairsAhead = 16;
    ContactPairs() {
        previous_.reserve(kPairsAhead);
        found_.reserve(kPairsAhead);
        fresh_.reserve(kPairsAhead);
        out_.reserve(kPairsAhead);
    }

    // Reads the pairs whose surfaces are within touchDistance out of the
    // step's manifolds, plus `swept` (pairs met between two placements);
    // returns those not touching after the last call, in the order found
    // (a list kept for its capacity, valid until the next call).
    const std::vector<TouchingPair>& Advance(btDispatcher& dispatcher, float touchDistance,
                                             const std::vector<TouchingPair>& swept);
    // Forgets every pair with c, so it starts afresh when it comes back.
    void Forget(const Collider* c);
    // Whether a and b touched after the last Advance.
    bool WereTouching(const Collider* a, const Collider* b) const;
    // Whether Advance, reading `manifold`, will count a and b as touching.
    static bool ShowsTouching(const btPersistentManifold& manifold, float touchDistance, const Collider* a,
                              const Collider* b);
    std::size_t TouchingCount() const { return previous_.size(); }

private:
    using Key = std::pair<std::uintptr_t, std::uintptr_t>;  // the two colliders, lower address first
    struct Found {
        Key key;
        TouchingPair pair;
        float distance;
        std::size_t order;
    };
    static Key KeyOf(const Collider* a, const Collider* b);
    // The pair a manifold stands for, by its deepest point within reach, or false.
    static bool Touching(const btPersistentManifold& m, float touchDistance, TouchingPair& pair, float& distance);

    std::vector<Key> previous_;  // sorted
    std::vector<Found> found_;   // scratch, kept for its capacity
    std::vector<Found> fresh_;   // likewise
    std::vector<TouchingPair> out_;
};

}  // namespace kel::physics_internal
