// The game's fixed lists: scenes (index 0 is "Menu") and object templates, each
// built by a registered builder function. Filled once at program start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

class Object;
class Runtime;

struct SceneDef {
    std::string name;
    std::function<void(Runtime&)> build;
};

/// An object template: its builder makes the root object (and children) in the
/// current scene and returns the root, or nullptr when its data cannot be read.
/// Instantiation names the root "<name>(Clone)".
struct Template {
    std::string name;
    std::function<Object*(Runtime&)> build;
};
using TemplateRef = const Template*;

class Registry {
public:
    static Registry& instance();

    void addScene(std::string name, std::function<void(Runtime&)> build);
    void addTemplate(std::string name, std::function<Object*(Runtime&)> build);
    /// Forgets everything (tests that register their own scenes).
    void clear();

    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneDef* scene(int index) const;
    const SceneDef* scene(std::string_view name) const;
    int sceneIndex(std::string_view name) const;  // -1 when absent
    TemplateRef findTemplate(std::string_view name) const;

private:
    std::vector<SceneDef> scenes_;
    std::vector<std::unique_ptr<Template>> templates_;  // stable addresses
};

} // namespace tether
