#pragma once
// Scenes: named sets of root objects, built by registered builder functions.
//
// The registry maps a scene name to its builder. Loading builds the scene's
// objects, then runs their creation steps (see Behaviour.h). The engine keeps
// one extra scene, the keep-alive set, whose objects survive every single
// (replacing) load: KeepAlive(obj) moves a root object there.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    // A new root object of this scene.
    SceneObject* CreateObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* Adopt(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> Release(SceneObject* root);

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

namespace scenes {
void Register(const std::string& name, SceneBuilder builder);
bool IsRegistered(const std::string& name);
const SceneBuilder* Find(const std::string& name);
}  // namespace scenes

}  // namespace kel
