/*
 * Keeps scenes and templates in two stages. Declarations pile up in function-local lists, and
 * addDeclared copies them into the registry's own vectors, which lookups scan from the front. A
 * scene's index is its position there, so the order of adding fixes it.
 */
#include "platform/Registry.h"

#include <algorithm>

namespace tether {

namespace {
struct SceneDecl {
    std::string name;
    int order;
    std::function<void(Runtime&)> build;
};
std::vector<SceneDecl>& declaredScenes() {
    // Built on the first call, so a declaration made during another file's static initialisation
    // finds a ready list.
    static std::vector<SceneDecl> v;
    return v;
}
std::vector<Template>& declaredTemplates() {
    static std::vector<Template> v;
    return v;
}
} // namespace

void declareScene(std::string name, int order, std::function<void(Runtime&)> build) {
    declaredScenes().push_back({std::move(name), order, std::move(build)});
}

void declareTemplate(std::string name, std::function<Object*(Runtime&)> build) {
    declaredTemplates().push_back({std::move(name), std::move(build)});
}

void Registry::addDeclared() {
    std::vector<SceneDecl> scenes = declaredScenes();
    std::stable_sort(scenes.begin(), scenes.end(), [](const SceneDecl& a, const SceneDecl& b) {
        // The name breaks ties, so indices don't depend on which file's declarations ran first.
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    // Checking names here makes a second call add nothing; of two declared scenes sharing a name,
    // at most the first in sorted order gets in.
    for (auto& d : scenes)
        if (sceneIndex(d.name) < 0) addScene(d.name, d.build);
    for (auto& t : declaredTemplates())
        if (!findTemplate(t.name)) addTemplate(t.name, t.build);
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::addScene(std::string name, std::function<void(Runtime&)> build) {
    scenes_.push_back({std::move(name), std::move(build)});
}

void Registry::addTemplate(std::string name, std::function<Object*(Runtime&)> build) {
    templates_.push_back(std::make_unique<Template>(Template{std::move(name), std::move(build)}));
}

void Registry::clear() {
    scenes_.clear();
    templates_.clear();
}

const SceneDef* Registry::scene(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return &scenes_[size_t(index)];
}

// An absent name becomes index -1, which the int overload turns into nullptr.
const SceneDef* Registry::scene(std::string_view name) const { return scene(sceneIndex(name)); }

int Registry::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return int(i);
    return -1;
}

TemplateRef Registry::findTemplate(std::string_view name) const {
    for (auto& t : templates_)
        if (t->name == name) return t.get();
    return nullptr;
}

} // namespace tether
