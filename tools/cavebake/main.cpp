// cavebake: bakes cave templates from a bake list, deterministically.
//
//   cavebake BAKELIST [--assets DIR] [--out DIR]
//
// BAKELIST is JSON: {"templates": [{"name": "vulcan_01", "seedFile": "seed0.txt",
//   "width": 100, "height": 80, "fill": 47, "cellSize": 2.5,
//   "points": [{"x": 0, "y": 0, "radius": 6}, ...]}, ...], "travelRadius": 6}
// travelRadius (top level or per template, default 0): the room a ship carrying the ball needs;
// every point must be reachable from point 0 with that much room, and the bake carves until it is.
// Seed files are read from DIR/MapsSeed/ (DIR defaults to $TETHER_ASSETS, else the assets folder
// beside this program); templates are written to --out (default DIR/caves) as NAME.json, then
// read back and checked. Points are in the template frame (see CaveTemplate.h). Exit code 1 when
// any template failed; the others are still written.
#include "CaveTemplate.h"
#include "platform/Options.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Turns a list of cave requests into template files and proves each one by loading it again. After
// the options settle the folders, main parses the whole list, then takes one entry at a time
// through field reading, name checks, seed parsing, baking, writing and comparison. A bad command
// line or list ends the run at once, while trouble with an entry is printed, counted in failures
// and skipped with continue, so later entries still get their turn.
bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The name becomes a file name under the output folder. Leaving out dots and separators means that
// "a/b" or ".." is refused and cannot lead to another folder.
bool safeName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string listPath;
    fs::path assets;
    fs::path out;
    tether::options::Reader args("cavebake", argc, argv);
    for (std::string arg; args.next(arg);) {
        bool ok = true;
        if (arg == "--assets" || arg == "--out") {
            std::string dir;
            ok = args.value(dir);
            (arg == "--assets" ? assets : out) = dir;
        } else if (arg == "--help" || arg == "-h") {
            std::cerr << "usage: cavebake BAKELIST [--assets DIR] [--out DIR]\n";
            return 0;
        } else if (listPath.empty() && arg.rfind("--", 0) != 0) {
            // Only the first plain word is the list; a second one falls through to the error
            // below. A word with a single dash, other than -h, is taken as a path too.
            listPath = arg;
        } else {
            ok = args.fail("unknown argument \"" + arg + "\"");
        }
        if (!ok) {
            std::cerr << args.error() << "\n";
            return 1;
        }
    }
    if (listPath.empty()) {
        std::cerr << "usage: cavebake BAKELIST [--assets DIR] [--out DIR]\n";
        return 1;
    }
    // An explicit --assets wins over the environment, which wins over the folder beside the
    // program.
    if (assets.empty()) {
        if (const char* env = std::getenv("TETHER_ASSETS")) assets = env;
        else assets = fs::weakly_canonical(fs::path(argv[0])).parent_path() / "assets";
    }
    // Has to follow the choice of assets, since the default output folder lies inside it.
    if (out.empty()) out = assets / "caves";

    std::string listText;
    if (!readFile(listPath, listText)) {
        std::cerr << "cavebake: " << listPath << ": cannot open bake list\n";
        return 1;
    }
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(listText);
    } catch (const nlohmann::json::parse_error& e) {
        std::cerr << "cavebake: " << listPath << ": not valid JSON: " << e.what() << "\n";
        return 1;
    }
    // The order matters: contains must succeed before the subscript, which on a non-const object
    // would add a missing key as null.
    if (!list.is_object() || !list.contains("templates") || !list["templates"].is_array()) {
        std::cerr << "cavebake: " << listPath << ": expected {\"templates\": [...]}\n";
        return 1;
    }

    int failures = 0;
    std::size_t index = 0;
    for (const nlohmann::json& entry : list["templates"]) {
        // Counts from 0, so the first entry is "template 0". The step is taken before any
        // continue, which keeps the numbers in line with the list even after failures.
        const std::string where = listPath + ": template " + std::to_string(index++);
        cave::BakeRequest request;
        // A missing key, a wrong type or an entry that is no object throws from at, get or value,
        // and the one handler below turns it into a failure of this entry alone.
        try {
            request.name = entry.at("name").get<std::string>();
            request.seedFile = entry.at("seedFile").get<std::string>();
            request.width = entry.at("width").get<int32_t>();
            request.height = entry.at("height").get<int32_t>();
            request.fill = entry.at("fill").get<int32_t>();
            request.cellSize = entry.at("cellSize").get<float>();
            // The entry's own value comes first, then the list's, then 0. The list's value is read
            // even when the entry has its own, so one of the wrong type at the top level fails
            // every entry that gets this far.
            request.travelRadius = entry.value("travelRadius", list.value("travelRadius", 0.0f));
            for (const auto& p : entry.value("points", nlohmann::json::array()))
                request.points.push_back({p.at("x").get<float>(), p.at("y").get<float>(), p.value("radius", 0.0f)});
        } catch (const nlohmann::json::exception& e) {
            std::cerr << "cavebake: " << where << ": " << e.what() << "\n";
            ++failures;
            continue;
        }
        std::string why;
        // Both names are checked before they become part of a path.
        if (!safeName(request.name)) {
            std::cerr << "cavebake: " << where << ": name \"" << request.name
                      << "\" must be 1-64 letters, digits, '_' or '-'\n";
            ++failures;
            continue;
        }
        if (!cave::isSafeSeedFileName(request.seedFile, &why)) {
            std::cerr << "cavebake: " << where << ": " << why << "\n";
            ++failures;
            continue;
        }
        const fs::path seedPath = assets / "MapsSeed" / request.seedFile;
        std::string seedText;
        if (!readFile(seedPath, seedText)) {
            std::cerr << "cavebake: " << seedPath.string() << ": cannot open seed file\n";
            ++failures;
            continue;
        }
        const cave::SeedParse seeds = cave::parseSeedText(seedText, seedPath.string());
        if (seeds.error) {
            std::cerr << "cavebake: " << seeds.error->text() << "\n";
            ++failures;
            continue;
        }
        const cave::BakeResult baked = cave::bakeCaveTemplate(request, cave::seedValuesFrom(seeds.values));
        if (!baked.value) {
            std::cerr << "cavebake: " << baked.error->text() << "\n";
            ++failures;
            continue;
        }
        std::error_code ec;
        // With ec given, a failure to create the folder does not throw; it shows up below, when
        // the file cannot be opened and the stream tests false.
        fs::create_directories(out, ec);
        const fs::path target = out / (request.name + ".json");
        {
            // The enclosing block closes the file, so buffered bytes are written out before the
            // same path is loaded again.
            std::ofstream file(target, std::ios::binary | std::ios::trunc);
            file << cave::writeCaveTemplate(*baked.value);
            if (!file) {
                std::cerr << "cavebake: " << target.string() << ": cannot write\n";
                ++failures;
                continue;
            }
        }
        // What the game will read is what gets checked.
        const cave::TemplateLoad reread = cave::loadCaveTemplate(target.string());
        // Each check runs only while problem is empty, so reread.value is not touched after a
        // failed load. The grid comparison comes last and catches a file that is valid by itself
        // but holds other cells than the bake made.
        std::optional<cave::CaveError> problem = reread.error;
        if (!problem) problem = cave::verifyCaveTemplate(*reread.value, target.string());
        if (!problem && reread.value->grid != baked.value->grid)
            problem = cave::CaveError("grid read back differs from the grid written", target.string());
        // The written file stays on disk even when a check fails; only the message and the exit
        // code tell.
        if (problem) {
            std::cerr << "cavebake: " << problem->text() << "\n";
            ++failures;
            continue;
        }
        // Built only for the collider count in the report line; nothing from it is stored.
        const cave::CaveMesh mesh = cave::buildTemplateMesh(*reread.value);
        std::cout << target.string() << ": " << reread.value->grid.width() << " x " << reread.value->grid.height()
                  << " cells, " << request.points.size() << " points, " << baked.joins.size() << " joining passages, "
                  << baked.widenings << " widened, " << mesh.edgeColliders.size() << " edge colliders\n";
    }
    return failures ? 1 : 0;
}
