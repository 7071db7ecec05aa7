// A fresh program start for a test: the game's scenes, class-wide state at its
// start values, a runtime with a throwaway store, and a script runner to drive it.
#pragma once

#include "headless/Runner.h"
#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>

namespace tether::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameScenes();
        resetClassWideState();
        rt = std::make_unique<Runtime>(config());
        runner = std::make_unique<ScriptRunner>(*rt);
    }
    void TearDown() override {
        runner.reset();
        rt.reset();
    }

    virtual RuntimeConfig config() {
        RuntimeConfig cfg;
        cfg.echoLog = false;
        return cfg;
    }

    /// Runs script lines; fails the test at a bad line.
    void run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        std::string line;
        while (std::getline(in, line)) {
            std::string error;
            ASSERT_TRUE(runner->runLine(line, out, error)) << line << ": " << error;
        }
    }
    nlohmann::json dump() { return nlohmann::json::parse(runner->dump()); }
    Object& at(const std::string& path) {
        Object* o = rt->findPath(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return *o;
    }
    /// Loads the Vulcan level with the given text, after a first menu frame.
    void startVulcanLevel(const std::string& level = "1") {
        run("load Menu\nset VulcanLoad_Phase.lvlSelected " + level + "\nload Phase_Cave");
    }

    std::unique_ptr<Runtime> rt;
    std::unique_ptr<ScriptRunner> runner;
};

} // namespace tether::test
