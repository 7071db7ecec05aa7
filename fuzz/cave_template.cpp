// The cave-template reader: any bytes as a template file. What it accepts is
// built into a mesh and checked, as the game and the baker do.
#include "CaveTemplate.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    cave::TemplateLoad load = cave::parseCaveTemplate(text, "caves/fuzz.json");
    if (!load.value) return 0;
    cave::CaveMesh mesh = cave::buildTemplateMesh(*load.value, true);
    (void)mesh;
    auto problem = cave::verifyCaveTemplate(*load.value, "caves/fuzz.json");
    (void)problem;
    std::string again = cave::writeCaveTemplate(*load.value);
    if (!cave::parseCaveTemplate(again, "caves/again.json").value) __builtin_trap(); // what it wrote, it reads
    return 0;
}
