/*
 * Owns a scene's root objects, which Adopt puts in and Release hands back without destroying them,
 * and keeps one process-wide map from scene name to builder.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/SceneObject.h"

namespace kel {

Scene::~Scene() = default;

SceneObject* Scene::CreateObject(std::string name) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name == name) return r.get();
    return nullptr;
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> root) {
    SceneObject* raw = root.get();
    // GetScene climbs to the root and reads this link, so setting it here moves the whole subtree
    // into the scene.
    raw->scene_ = this;
    raw->parent_ = nullptr;
    roots_.push_back(std::move(root));
    return raw;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

namespace scenes {
namespace {
std::map<std::string, SceneBuilder>& Registry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}
}  // namespace

void Register(const std::string& name, SceneBuilder builder) { Registry()[name] = std::move(builder); }
bool IsRegistered(const std::string& name) { return Registry().contains(name); }
// The pointer leads into a map node: registering other names leaves it valid, while registering
// this name again replaces the builder behind it.
const SceneBuilder* Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}
}  // namespace scenes

}  // namespace kel
