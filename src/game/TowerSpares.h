#pragma once
// TowerSpares: copies of the tower's templates (the ring, its pieces) made
// when the tower is first built and kept inactive under an object of their
// own, so a ring built in the middle of play (the ball passing one) takes
// them instead of making anything. A spare has never been in play: it is
// what a new copy would be, and is handed out as one (placed under its new
// parent with the template's local placement, then woken). Once a template's
// spares run out, new copies are made as before.
//
// Each copy wakes once when it is made and goes to sleep at once: what it
// joins when enabled (the drag, the physics world) has kept room for it. Its
// collision shapes are built then too.
#include <cstddef>
#include <vector>

#include "engine/core/Resources.h"

namespace kel {
class SceneObject;
}

class TowerSpares {
public:
    // Makes copies of `templ` on a child of `holder` kept for that template
    // (inactive between stockings) until `count` of them wait.
    void Stock(kel::SceneObject& holder, const kel::TemplateRef& templ, std::size_t count);
    // A copy of `templ` under `parent` (nullptr: a root of the scene),
    // active: a spare if one waits, else a new one.
    kel::SceneObject* Take(const kel::TemplateRef& templ, kel::SceneObject* parent);
    std::size_t Waiting(const kel::TemplateRef& templ) const;

private:
    struct Shelf {
        const kel::Template* templ;
        kel::SceneObject* holder;  // its copies are this object's children, in order
        std::vector<kel::SceneObject*> copies;
    };
    Shelf* Find(const kel::Template* templ);

    std::vector<Shelf> shelves_;
};
