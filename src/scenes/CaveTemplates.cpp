// Cave templates: baked offline by cavebake into assets/caves/; making one
// builds its mesh and edge colliders from the stored grid.
#include "CaveTemplate.h"
#include "cave/MeshGenerator.h"
#include "platform/Physics.h"
#include "scenes/Templates.h"

namespace tether::build {

Color caveColor(Planet p) { return planetDef(p).look.rock; }

Color caveRimColor(Planet p) { return planetDef(p).look.rim; }

namespace {

Object* caveTemplate(Runtime& rt, const std::string& name, Planet planet) {
    std::string path = "caves/" + name + ".json";
    std::string error;
    auto text = rt.resources().readText(path, &error);
    if (!text) {
        rt.log().line(error);
        return nullptr;
    }
    cave::TemplateLoad load = cave::parseCaveTemplate(*text, path);
    if (!load.value) {
        rt.log().line(load.error ? load.error->text() : path + ": not a cave template");
        return nullptr;
    }
    cave::CaveMesh mesh = cave::buildTemplateMesh(*load.value, true);
    Object& o = rt.create(name);
    o.add<MeshHolder>().mesh = toPlayPlane(mesh.cave);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.color = caveColor(planet);
    r.secondaryColor = caveRimColor(planet);
    r.material = "cave";
    setEdgeColliders(o, mesh);
    return &o;
}

} // namespace

// A template for every cave a level names: levels 1-5 have their own, each
// group of five later levels shares one.
[[maybe_unused]] static const bool caveTemplatesDeclared = [] {
    for (Planet p : kPlanets)
        for (int level = 1; level <= kLevelsPerPlanet; level += kLevelsPerGroup)
            for (int n = level; n < level + (level == 1 ? kLevelsPerGroup : 1); ++n) {
                std::string name = caveTemplateName(p, n);
                declareTemplate(name, [name, p](Runtime& rt) { return caveTemplate(rt, name, p); });
            }
    return true;
}();

} // namespace tether::build
