#pragma once
// Templates and text assets, registered under resource paths.
//
// A Template is a named recipe that builds an object tree with its settings;
// Instantiate (Engine.h) runs it and then the creation steps, as a copy of a
// stored object would behave. Paths look like "plant/plant0" or
// "Localization/english/title"; LoadAll("plant") returns the templates directly
// or indirectly under "plant/", sorted by path, so "first" is deterministic.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kel {

class SceneObject;

struct Template {
    std::string name;                            // the copy's object name
    std::function<void(SceneObject& root)> build;  // fills the new root: children, behaviours, settings
    // Optional: a copy made earlier and set aside, inactive, to serve again
    // instead of a new one (nullptr when there is none). Instantiate moves it
    // under the parent with its local placement and activates it; its
    // behaviours have run before and see OnEnable only, so the effect that
    // recycles its copies puts them back to their first state itself.
    std::function<SceneObject*()> reuse = nullptr;
};
using TemplateRef = std::shared_ptr<const Template>;

TemplateRef MakeTemplate(std::string name, std::function<void(SceneObject&)> build,
                         std::function<SceneObject*()> reuse = nullptr);

namespace resources {
void Register(const std::string& path, TemplateRef templ);
void RegisterText(const std::string& path, std::string text);
TemplateRef Load(const std::string& path);                  // nullptr if absent
std::vector<TemplateRef> LoadAll(const std::string& folder);  // sorted by path
std::optional<std::string> LoadText(const std::string& path);
void Clear();  // tests
}  // namespace resources

}  // namespace kel
