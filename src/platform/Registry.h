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
    /// Forgets everything (tests that register their own scenes); what the
    /// game's files declared stays declared, for addDeclared().
    void clear();
    /// Adds every declared scene (by order, then name) and template not yet present.
    void addDeclared();

    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneDef* scene(int index) const;
    const SceneDef* scene(std::string_view name) const;
    int sceneIndex(std::string_view name) const; // -1 when absent
    TemplateRef findTemplate(std::string_view name) const;

private:
    std::vector<SceneDef> scenes_;
    std::vector<std::unique_ptr<Template>> templates_; // stable addresses
};

/// Declarations made by the scene and template builders' own files at program
/// start (TETHER_SCENE, TETHER_TEMPLATE); nothing central lists them.
void declareScene(std::string name, int order, std::function<void(Runtime&)> build);
void declareTemplate(std::string name, std::function<Object*(Runtime&)> build);

/// Scene order: "Menu" is 0 and first; the planets' play scenes follow in
/// planet order, then the game's other scenes, then the labs.
namespace sceneOrder {
constexpr int menu = 0, playScenes = 100, other = 200, labs = 1000;
}

} // namespace tether

#define TETHER_REGISTRY_CAT2(a, b) a##b
#define TETHER_REGISTRY_CAT(a, b) TETHER_REGISTRY_CAT2(a, b)
/// In a scene builder's .cpp: `TETHER_SCENE("Phase_Cave", sceneOrder::playScenes + 0, phaseCave);`
#define TETHER_SCENE(name, order, build)                                                                               \
    [[maybe_unused]] static const bool TETHER_REGISTRY_CAT(tetherScene_, __COUNTER__) =                                \
        (::tether::declareScene(name, order, build), true)
/// In a template builder's .cpp: `TETHER_TEMPLATE("Bola", [](Runtime& rt) { ... });`
#define TETHER_TEMPLATE(name, build)                                                                                   \
    [[maybe_unused]] static const bool TETHER_REGISTRY_CAT(tetherTemplate_, __COUNTER__) =                             \
        (::tether::declareTemplate(name, build), true)
