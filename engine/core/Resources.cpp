/*
 * Keeps two process-wide maps, one of shared templates and one of texts, where registering a path
 * again replaces its entry.
 */
#include "engine/core/Resources.h"

#include <map>

namespace kel {

TemplateRef MakeTemplate(std::string name, std::function<void(SceneObject&)> build,
                         std::function<SceneObject*()> reuse) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build), std::move(reuse)});
}

namespace resources {
namespace {
std::map<std::string, TemplateRef>& Templates() {
    static std::map<std::string, TemplateRef> t;  // ordered: LoadAll comes out sorted
    return t;
}
std::map<std::string, std::string>& Texts() {
    static std::map<std::string, std::string> t;
    return t;
}
}  // namespace

void Register(const std::string& path, TemplateRef templ) { Templates()[path] = std::move(templ); }
void RegisterText(const std::string& path, std::string text) { Texts()[path] = std::move(text); }

TemplateRef Load(const std::string& path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : it->second;
}

std::vector<TemplateRef> LoadAll(const std::string& folder) {
    // The added slash keeps folder "plant" from matching "plants/a"; an empty folder gives an
    // empty prefix, which matches every path.
    std::string prefix = folder.empty() ? "" : folder + "/";
    std::vector<TemplateRef> out;
    for (auto it = Templates().lower_bound(prefix); it != Templates().end(); ++it) {
        // Paths are sorted, so those sharing a prefix stand together and the first mismatch ends
        // the run.
        if (!it->first.starts_with(prefix)) break;
        out.push_back(it->second);
    }
    return out;
}

std::optional<std::string> LoadText(const std::string& path) {
    auto it = Texts().find(path);
    if (it == Texts().end()) return std::nullopt;
    return it->second;
}

void Clear() {
    // Templates are shared pointers, so one still held by a caller outlives this.
    Templates().clear();
    Texts().clear();
}
}  // namespace resources

}  // namespace kel
