/*
 * Keeps one shelf per template, matched by pointer. Stock fills a shelf up to a target ahead of
 * play; Take empties it from the back and falls back to a plain Instantiate when nothing waits.
 */
#include "src/game/TowerSpares.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

// The result is good only until Stock adds another shelf, since growing the vector can move its
// elements.
TowerSpares::Shelf* TowerSpares::Find(const kel::Template* templ) {
    auto it = std::ranges::find(shelves_, templ, &Shelf::templ);
    return it == shelves_.end() ? nullptr : &*it;
}

void TowerSpares::Stock(kel::SceneObject& holder, const kel::TemplateRef& templ, std::size_t count) {
    if (!templ) return;
    Shelf* shelf = Find(templ.get());
    if (!shelf) shelf = &shelves_.emplace_back(Shelf{templ.get(), holder.CreateChild(templ->name + " spares"), {}});
    shelf->copies.reserve(count);
    shelf->holder->ReserveChildren(count);
    // The holder must be active while it is filled, or the new copies would not wake until they
    // are taken in the middle of play.
    shelf->holder->SetActive(true);
    // Makes only the shortfall: with 3 copies waiting and a count of 5 it adds two, with 5 or more
    // none.
    while (shelf->copies.size() < count) {
        kel::SceneObject* copy = kel::Instantiate(templ, shelf->holder);
        for (kel::Collider* c : copy->GetComponentsInChildren<kel::Collider>(true)) c->BuildShape();
        shelf->copies.push_back(copy);
    }
    shelf->holder->SetActive(false);
}

kel::SceneObject* TowerSpares::Take(const kel::TemplateRef& templ, kel::SceneObject* parent) {
    Shelf* shelf = templ ? Find(templ.get()) : nullptr;
    if (!shelf || shelf->copies.empty()) return kel::Instantiate(templ, parent);
    // The newest spare is its shelf's last child: it leaves without moving the others.
    kel::SceneObject* copy = shelf->copies.back();
    shelf->copies.pop_back();
    copy->SetParent(parent, false);
    copy->SetActive(true);
    return copy;
}

std::size_t TowerSpares::Waiting(const kel::TemplateRef& templ) const {
    auto it = std::ranges::find(shelves_, templ.get(), &Shelf::templ);
    return it == shelves_.end() ? 0 : it->copies.size();
}
