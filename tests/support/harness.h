// Running the viewer against the PC model: fixture documents, the set-up of
// one run, its result, the input builders, and the table of scenarios that
// runs on every runner (the host build over the sim seam and, where the
// emulator runner is linked, the real ELMnn.EXE).
//
//     elmtest::Setup setup;
//     setup.document = elmtest::make_document({"first line", "\tsecond"});
//     setup.input = {elmtest::key(0x1B)};
//     elmtest::RunResult result = elmtest::run_on_host(setup);
//     EXPECT_EQ(result.outcome, sim::Outcome::exited);
//     EXPECT_EQ(result.row_text(1).substr(0, 14), "        second");
#pragma once

#include <stdint.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_block.h"
#include "pc_model.h"
#include "scratch_directory.h"
#include "seam.h"

namespace elmtest {

// ---- Fixture documents ------------------------------------------------------

// Stored lines back to back, and the line count that the data block carries.
// The count may be set apart from the lines for documents that break the
// limits.
struct Document {
    std::string bytes;
    uint16_t line_count = 0;
};

// Each string (any bytes, 00h included) becomes one stored line; a line is
// cut to 255 bytes, the most that a length byte holds.
Document make_document(const std::vector<std::string>& lines);
// "Line 1", "Line 2", ... "Line n" (or with a prefix of your own).
std::vector<std::string> numbered_lines(int count, const std::string& prefix = "Line ");
// `count` lines, each `length` bytes of `fill`.
std::vector<std::string> lines_of_length(int count, int length, char fill = 'x');

// ---- One run ------------------------------------------------------------------

struct ExistingFile {
    std::string name;
    std::string contents;
    bool read_only = false;
};

// Inside a gtest TEST body write elmtest::Setup in full: gtest's Test class
// has a private member of that name which hides a using-declaration.
// The machine of the run is a PcConfig as it stands, so that every answer
// the model can give (the adapter, an EGA reply, the equipment word, the
// mouse, the cursor, faults, input) can be asked for here; the runners give
// it its scratch directory. Behind it: the document, the day, the command
// tail and the files that the run finds.
struct Setup : sim::PcConfig {
    Document document;
    int day = 4;                // the digits of the stored name, ELM04.TXT
    std::string command_tail;   // after the program name, e.g. " /s"
    std::vector<ExistingFile> files;

    // Host runner only: changes `state` after it has been set to its initial
    // values and before viewer_main starts. The scenario table never uses it.
    std::function<void(DataBlock&)> tweak_state;
};

struct RunResult {
    sim::Outcome outcome = sim::Outcome::running;
    uint8_t exit_code = 0;
    // The machine as the run left it (video memory, cursor, border, ports,
    // streams, bells, mouse calls). The scratch directory is gone; its files
    // are in `files`.
    std::shared_ptr<sim::PcModel> pc;
    std::map<std::string, std::string> files;
    // Host runner only: the viewer's state block at the end.
    std::optional<DataBlock> state;

    // Shorthands over `pc`.
    sim::Cell cell(int row, int column) const;
    sim::Cell cell(uint16_t segment, int row, int column) const;
    std::string row_text(int row) const;  // 80 bytes as stored
    sim::Cursor cursor() const;
    uint32_t bells() const;
    const std::string& stdout_bytes() const;
    const std::string& printer_bytes() const;
    std::optional<std::string> file(const std::string& name) const;
};

// Resets `state` to initial_data_block(line_count, day), builds the model with
// a fresh scratch directory, runs viewer_main until it ends or the model stops
// it, and gives back what the run left.
RunResult run_on_host(const Setup& setup);


// Host only: `state` at its initial values (and the setup's tweak), a fresh
// model and the document bound to the seam from construction to
// destruction, for tests that call viewer routines one at a time. One session
// at a time. A routine that may end the run (exit, input) must go through
// run(); called outside it, an end of the run aborts the test program.
class HostSession {
public:
    explicit HostSession(const Setup& setup);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    sim::PcModel& pc() { return *pc_; }
    // The document, its last byte right before a guard page.
    const uint8_t* lines() const { return document_.data(); }
    const uint8_t* end() const { return document_.data() + document_.size(); }
    // Runs `body`; false when the model ended the run inside it (exit, out
    // of input, runaway), true when it returned.
    bool run(void (*body)());
    // What the session left so far, `state` included.
    RunResult result() const;

private:
    sim::SeamBinding binding() const;
    std::unique_ptr<ScratchDirectory> scratch_;
    std::shared_ptr<sim::PcModel> pc_;
    sim::GuardedBytes document_;
};

// The model that a run starts from: the config taken from `setup`, the
// command tail set and the pre-existing files laid into `scratch`.
std::shared_ptr<sim::PcModel> make_model(const Setup& setup, const std::filesystem::path& scratch);
// Fills in what every runner gives back once the model has stopped (all but
// `state`); call it before the scratch directory goes.
RunResult collect_result(std::shared_ptr<sim::PcModel> pc);

// ---- Input builders -------------------------------------------------------------

sim::InputBatch key(uint8_t character);
sim::InputBatch extended(uint8_t scan_code);
sim::InputBatch text(const std::string& characters);  // all bytes in one batch
sim::InputBatch escape();
// `count` presses of a button (0 left, 1 right); `held`: still down when read.
sim::InputBatch mouse_press(uint8_t button, uint16_t count = 1, bool held = false);
sim::InputBatch mouse_motion(int16_t mickeys);  // positive downward

// Input as tests write it: whole sequences of batches, joined with + and
// repeated with times(). The fixtures bring these in with
// `using namespace elmtest::script`.
namespace script {

using Input = std::vector<sim::InputBatch>;

inline Input operator+(Input a, const Input& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Input times(int count, const Input& input) {
    Input all;
    for (int i = 0; i < count; ++i) all = all + input;
    return all;
}

inline Input key(uint8_t character) { return {elmtest::key(character)}; }
inline Input typed(const std::string& characters) { return {elmtest::text(characters)}; }
inline Input extended(uint8_t scan_code) { return {elmtest::extended(scan_code)}; }

}  // namespace script

// ---- Runners and the shared scenario table ------------------------------------

struct Runner {
    std::string name;  // "host", "emulator"
    RunResult (*run)(const Setup&);
};

// The host runner first, then every runner that registered itself: the
// emulator runner of the real image in the programs that link it.
const std::vector<Runner>& runners();

struct RunnerRegistrar {
    explicit RunnerRegistrar(Runner runner);
};

// A scenario holds only what every runner can give: its check looks at the
// cells, cursor, files, streams, bells, exit code and outcome (and the
// border and port records, which the model keeps in both builds), never at
// `state`.
struct Scenario {
    std::string name;  // letters, digits and underscores: a test name
    std::function<Setup()> setup;
    std::function<void(const RunResult&)> check;
};

std::vector<Scenario>& scenario_registry();

struct ScenarioRegistrar {
    explicit ScenarioRegistrar(std::vector<Scenario> (*table)());
};

// Adds a table of scenarios from any test file of viewer_tests:
//
//     ELM_SCENARIOS(paging) {
//         return {{"page_down_twice", [] { ... return setup; },
//                  [](const elmtest::RunResult& r) { EXPECT_...; }}};
//     }
#define ELM_SCENARIOS(group)                                                        \
    static std::vector<::elmtest::Scenario> elm_scenarios_##group();               \
    static const ::elmtest::ScenarioRegistrar elm_scenario_registrar_##group{      \
        &elm_scenarios_##group};                                                   \
    static std::vector<::elmtest::Scenario> elm_scenarios_##group()

}  // namespace elmtest
