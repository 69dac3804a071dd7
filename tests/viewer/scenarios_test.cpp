// The shared scenario table: every scenario that any test file registers
// with ELM_SCENARIOS runs once on every runner (the host build, and the real
// image in the emulator when that is built).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

struct ScenarioRun {
    const elmtest::Scenario* scenario;
    const elmtest::Runner* runner;
};

void PrintTo(const ScenarioRun& run, std::ostream* out) {
    *out << run.scenario->name << " on " << run.runner->name;
}

std::vector<ScenarioRun> all_runs() {
    std::vector<ScenarioRun> runs;
    for (const elmtest::Scenario& scenario : elmtest::scenario_registry())
        for (const elmtest::Runner& runner : elmtest::runners()) runs.push_back(ScenarioRun{&scenario, &runner});
    return runs;
}

class Scenarios : public testing::TestWithParam<ScenarioRun> {};

TEST_P(Scenarios, Run) {
    const ScenarioRun& run = GetParam();
    elmtest::RunResult result = run.runner->run(run.scenario->setup());
    SCOPED_TRACE(std::string("outcome ") + sim::outcome_name(result.outcome));
    run.scenario->check(result);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenarios);
INSTANTIATE_TEST_SUITE_P(Table, Scenarios, testing::ValuesIn(all_runs()),
                         [](const testing::TestParamInfo<ScenarioRun>& info) {
                             return info.param.scenario->name + "_" + info.param.runner->name;
                         });

}  // namespace
