// The seed reader: any bytes as a seed file. Whatever it accepts must give a
// generation that ends (with a cave or an error), never a crash.
#include "CaveGenerator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    cave::MapGenerator generator;
    generator.width = 40;
    generator.height = 30;
    generator.randomFillPercent = 47;
    if (generator.loadSeedText(text, "fuzz.txt")) return 0;
    // Parsed values must be used as the game uses them.
    cave::CaveGeneration run = generator.GenerateMap();
    (void)run;
    return 0;
}
