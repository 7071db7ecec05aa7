#include "platform/Registry.h"

namespace tether {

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
