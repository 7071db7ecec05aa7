// Runs every script in this folder through the script runner and checks the
// "#expect" lines against the dump before them. The runner skips them as
// comments, so a scenario is also a plain replay. A line that begins with
// "#expect" but does not read as one fails, so that no expectation is lost:
//
//   dump
//   #expect state:Bola.weight == 1
//   #expect object:Canvas/HealthBar/Fill components.Widget.size[0] == 100
//   #expect scene == "Menu"
//   #expect store:timeTotal == 2
//   #expect log contains "CAVE FILL ! "
//
// Each script runs twice with the same seed: the dumps must be identical.
#include "GameFixture.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives bare file names, not paths: they serve as test parameters, and play() puts the folder back
// in front.
std::vector<std::string> scenarioFiles() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(TETHER_SCENARIO_DIR))
        if (e.path().extension() == ".script") out.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified; sorting keeps the order of the tests the
    // same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// "components.Widget.size[0]" walked through a JSON value.
const json* walk(const json& root, const std::string& fieldPath) {
    const json* j = &root;
    // Matches either a key or an index in brackets; dots fall between matches and are skipped.
    // "components.Widget.size[0]" gives components, Widget, size and 0. A key that itself holds a
    // dot therefore cannot be reached this way.
    std::regex part(R"(([^.\[\]]+)|\[(\d+)\])");
    for (auto it = std::sregex_iterator(fieldPath.begin(), fieldPath.end(), part); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) {
            std::string key = (*it)[1];
            // The const operator[] must not be given a missing key, so the key is checked first;
            // the index below is checked likewise.
            if (!j->is_object() || !j->contains(key)) return nullptr;
            j = &(*j)[key];
        } else {
            size_t i = std::stoul((*it)[2]);
            if (!j->is_array() || i >= j->size()) return nullptr;
            j = &(*j)[i];
        }
    }
    return j;
}

// Finds the value a selector names. The result points into the dump or at a static constant; null
// means failure, with the reason in error. The returns of the form "error = ..., nullptr" use the
// comma operator to set the reason and yield null. Selectors with a prefix index the dump
// directly, so a dump must have been made before them.
const json* select(const json& dump, const std::string& selector, std::string& error) {
    if (selector.rfind("state:", 0) == 0) {
        // Looked up as one whole key, since names such as "Bola.weight" contain the dot at which
        // walk() would split.
        std::string k = selector.substr(6);
        if (!dump["state"].contains(k)) return error = "no class-wide field " + k, nullptr;
        return &dump["state"][k];
    }
    if (selector.rfind("store:", 0) == 0) {
        // Static because its address is returned and must outlive the call.
        static const json zero = 0; // an absent key reads 0
        std::string k = selector.substr(6);
        return dump["store"].contains(k) ? &dump["store"][k] : &zero;
    }
    if (selector.rfind("object:", 0) == 0) {
        std::string rest = selector.substr(7);
        // The first space parts the path from the field: "Canvas/HealthBar/Fill
        // components.Widget.size[0]". Without a space the whole object is selected, and a path
        // that contains one cannot be written.
        size_t space = rest.find(' ');
        std::string path = rest.substr(0, space);
        std::string field = space == std::string::npos ? "" : rest.substr(space + 1);
        for (auto& o : dump["objects"])
            if (o["path"] == path) {
                const json* j = field.empty() ? &o : walk(o, field);
                if (!j) error = "object " + path + " has no " + field;
                return j;
            }
        return error = "no object " + path, nullptr;
    }
    // Yields true when no object has the path, so a script writes "absent:PATH == true". A present
    // object is an error, whatever value is expected.
    if (selector.rfind("absent:", 0) == 0) {
        for (auto& o : dump["objects"])
            if (o["path"] == selector.substr(7)) return error = "object is present", nullptr;
        static const json yes = true;
        return &yes;
    }
    const json* j = walk(dump, selector);
    if (!j) error = "no " + selector + " in the dump";
    return j;
}

// Applies one operator. Operands of unsuitable types make the ordering operators and "contains"
// false rather than raising an error.
bool compare(const json& actual, const std::string& op, const json& expected) {
    // Numbers match within 0.001, as do numbers directly inside arrays of equal length. The
    // tolerance goes one level deep: in [[1.0004, 2]] the inner array is compared exactly, so it
    // does not match [[1, 2]].
    auto near = [](const json& a, const json& b) {
        if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-3;
        if (a.is_array() && b.is_array() && a.size() == b.size()) {
            for (size_t i = 0; i < a.size(); ++i)
                if (!(a[i].is_number() && b[i].is_number() &&
                      std::abs(a[i].get<double>() - b[i].get<double>()) <= 1e-3) &&
                    a[i] != b[i])
                    return false;
            return true;
        }
        return a == b;
    };
    if (op == "==") return near(actual, expected);
    if (op == "!=") return !near(actual, expected);
    // An array contains a value equal to one of its elements, or a text found within one of its
    // string elements; this is how a part of a log line is matched. A plain string is searched for
    // the text.
    if (op == "contains") {
        if (actual.is_array())
            for (auto& e : actual)
                if (e == expected || (e.is_string() && expected.is_string() &&
                                      e.get<std::string>().find(expected.get<std::string>()) != std::string::npos))
                    return true;
        return actual.is_string() && expected.is_string() &&
               actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
    }
    if (!actual.is_number() || !expected.is_number()) return false;
    double a = actual.get<double>(), e = expected.get<double>();
    if (op == "<") return a < e;
    if (op == ">") return a > e;
    // The slack here is far smaller than for "==": 1.0005 == 1 holds, but 1.0005 <= 1 does not.
    if (op == "<=") return a <= e + 1e-6;
    if (op == ">=") return a >= e - 1e-6;
    return false;
}

class Scenario : public tether::test::GameFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Runs the script; returns every dump line.
    std::vector<std::string> play(bool check) {
        std::ifstream in(std::string(TETHER_SCENARIO_DIR) + "/" + GetParam());
        std::vector<std::string> dumps;
        json last;
        std::string line;
        int n = 0;
        // The selector is matched lazily, so it ends at the first operator with blanks around it
        // and may hold spaces itself. "#expect object:A b == 1" splits into "object:A b", "==" and
        // "1".
        static const std::regex expectLine(R"(^\s*#expect\s+(.+?)\s+(==|!=|<=|>=|<|>|contains)\s+(.+)$)");
        static const std::regex anyExpect(R"(^\s*#expect.*)");
        while (std::getline(in, line)) {
            n++;
            std::smatch m;
            // A failed match leaves m empty, which the next test uses to tell commands from
            // expectations. Anything else that starts with "#expect", even "#expected", is
            // reported here.
            if (!std::regex_match(line, m, expectLine) && std::regex_match(line, anyExpect)) {
                if (check)
                    ADD_FAILURE() << GetParam() << ":" << n << ": not an expectation (#expect SELECTOR OP VALUE)";
                continue;
            }
            if (!m.empty()) {
                // The second run only collects dumps, so a failed expectation is not reported
                // twice.
                if (!check) continue;
                std::string error;
                // With exceptions turned off, bad JSON comes back as a discarded value. Text must
                // be quoted in the script: "Menu", not Menu.
                json expected = json::parse(m[3].str(), nullptr, false);
                if (expected.is_discarded()) {
                    ADD_FAILURE() << GetParam() << ":" << n << ": expected value is not JSON: " << m[3];
                    continue;
                }
                const json* actual = select(last, m[1], error);
                if (!actual) {
                    ADD_FAILURE() << GetParam() << ":" << n << ": " << error;
                    continue;
                }
                EXPECT_TRUE(compare(*actual, m[2], expected))
                    << GetParam() << ":" << n << ": " << m[1] << " is " << actual->dump() << ", expected " << m[2]
                    << " " << expected.dump();
                continue;
            }
            std::ostringstream out;
            std::string error;
            if (!runner->runLine(line, out, error)) {
                ADD_FAILURE() << GetParam() << ":" << n << ": " << error;
                // Later lines would run from a state the script did not intend, so the replay
                // stops here.
                break;
            }
            if (!out.str().empty()) {
                dumps.push_back(out.str());
                // Any output must be a single JSON document. Replacing last also invalidates
                // pointers that select() gave out, which is why none is kept past its own line.
                last = json::parse(out.str());
            }
            if (runner->quitRequested()) break;
        }
        return dumps;
    }
    // Google Test calls SetUp and TearDown once per test. Calling them here in reverse order ends
    // the first run and leaves the fixture set up for the second run and for the final TearDown.
    void restart() {
        TearDown();
        SetUp();
    }
};

TEST_P(Scenario, RunsAndMeetsItsExpectations) {
    run("load Menu"); // the program's first scene, as the game starts
    std::vector<std::string> first = play(true);
    restart();
    run("load Menu");
    std::vector<std::string> second = play(false);
    // Compared as text, without the tolerance of compare(): a difference in the last printed digit
    // fails.
    EXPECT_EQ(first, second) << "the same script and seed must give the same dumps";
}

// Test names may hold only letters, digits and underscores and must be unique. "cave-fill.script"
// becomes cave_fill, so it cannot stand beside a "cave_fill.script".
INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = fs::path(i.param).stem().string();
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
