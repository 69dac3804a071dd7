/*
 * Turns a test's setup into a simulated PC, runs the viewer on it inside the test process and
 * gathers what the run left. The setup becomes a model over a scratch directory and a guarded copy
 * of the document, and both are bound to the seam before any viewer code runs. The body then runs
 * under a setjmp, so that the model can end it from deep inside by jumping back. The seam and
 * `state` lie outside the session object, so each session sets them anew. The runner and scenario
 * tables grow through registrar objects.
 */
#include "harness.h"

#include <setjmp.h>
#include <stdlib.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "data_block_init.h"
#include "seam.h"
#include "viewer.h"

namespace elmtest {

// ---- Fixture documents --------------------------------------------------------

Document make_document(const std::vector<std::string>& lines) {
    Document document;
    for (const std::string& line : lines) {
        // The length has to fit the one byte in front of the line: 300 characters are stored as
        // FFh and the first 255, an empty line as a lone 00h.
        size_t length = std::min<size_t>(line.size(), 255);
        document.bytes.push_back(static_cast<char>(length));
        document.bytes.append(line, 0, length);
    }
    document.line_count = static_cast<uint16_t>(lines.size());
    return document;
}

std::vector<std::string> numbered_lines(int count, const std::string& prefix) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

std::vector<std::string> lines_of_length(int count, int length, char fill) {
    return std::vector<std::string>(static_cast<size_t>(count), std::string(static_cast<size_t>(length), fill));
}

// ---- Model and result, for every runner -------------------------------------------

std::shared_ptr<sim::PcModel> make_model(const Setup& setup, const std::filesystem::path& scratch) {
    // Copies only the PcConfig part of the setup; the command tail and files are not in it and are
    // handed to the model below.
    sim::PcConfig config = setup;
    config.scratch_directory = scratch;
    auto pc = std::make_shared<sim::PcModel>(std::move(config));
    pc->set_command_tail(setup.command_tail);
    for (const ExistingFile& file : setup.files) pc->add_file(file.name, file.contents, file.read_only);
    return pc;
}

RunResult collect_result(std::shared_ptr<sim::PcModel> pc) {
    RunResult result;
    result.outcome = pc->outcome();
    result.exit_code = pc->exit_code();
    result.files = pc->all_files();
    // The move comes last, since the calls above still read through `pc`.
    result.pc = std::move(pc);
    return result;
}

// ---- The host runner --------------------------------------------------------------

namespace {

// The jump buffer lives in this frame alone, so nothing that the caller
// holds is touched between setjmp and the jump back.
bool run_bound(sim::SeamBinding binding, void (*body)()) {
    jmp_buf stop;
    binding.stop = &stop;
    sim::bind_seam(binding);
    // Volatile, because the value is read after a possible jump back into this frame.
    volatile bool returned = false;
    // setjmp gives 0 when first called and nonzero after a jump, which then skips the body and
    // leaves `returned` false.
    if (setjmp(stop) == 0) {
        body();
        returned = true;
    }
    // The jump buffer dies with this frame, so the seam is bound again without it; the model and
    // document stay bound for later calls.
    binding.stop = nullptr;
    sim::bind_seam(binding);
    return returned;
}

void run_viewer_main() { viewer_main(); }

}  // namespace

// Members are built in the order the class declares them, which lets the model use the path of the
// scratch directory made just before it.
HostSession::HostSession(const Setup& setup)
    : scratch_(std::make_unique<ScratchDirectory>()),
      pc_(make_model(setup, scratch_->path())),
      // A read past the document's end faults on the guard page behind it.
      document_(setup.document.bytes.size()) {
    std::memcpy(document_.data(), setup.document.bytes.data(), document_.size());
    state = initial_data_block(setup.document.line_count, static_cast<int>(setup.day));
    // The tweak must follow the reset above, which would overwrite it.
    if (setup.tweak_state) setup.tweak_state(state);
    sim::bind_seam(binding());
}

// Runs before the members are destroyed, so the seam lets go of the model and document while they
// still exist.
HostSession::~HostSession() { sim::unbind_seam(); }

sim::SeamBinding HostSession::binding() const {
    sim::SeamBinding binding;
    binding.model = pc_.get();
    binding.document_lines = lines();
    binding.document_end = end();
    return binding;
}

bool HostSession::run(void (*body)()) { return run_bound(binding(), body); }

RunResult HostSession::result() const {
    // Shares the model instead of giving it up, so the result can outlive the session and the
    // session can go on.
    RunResult result = collect_result(pc_);
    result.state = state;
    return result;
}

RunResult run_on_host(const Setup& setup) {
    HostSession session(setup);
    // The false of an ended run is not needed here, as the result carries the outcome.
    session.run(&run_viewer_main);
    return session.result();
}

// ---- Result shorthands -------------------------------------------------------------

sim::Cell RunResult::cell(int row, int column) const {
    return pc->cell(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}
sim::Cell RunResult::cell(uint16_t segment, int row, int column) const {
    return pc->cell(segment, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}
std::string RunResult::row_text(int row) const { return pc->row_text(static_cast<uint8_t>(row)); }
sim::Cursor RunResult::cursor() const { return pc->cursor(); }
uint32_t RunResult::bells() const { return pc->bells(); }
const std::string& RunResult::stdout_bytes() const { return pc->stdout_bytes(); }
const std::string& RunResult::printer_bytes() const { return pc->printer_bytes(); }
std::optional<std::string> RunResult::file(const std::string& name) const {
    auto it = files.find(name);
    // A file that is absent gives nullopt, an empty one an empty string.
    if (it == files.end()) return std::nullopt;
    return it->second;
}

// ---- Input builders ------------------------------------------------------------------

sim::InputBatch key(uint8_t character) {
    sim::InputBatch batch;
    batch.keys.push_back(static_cast<char>(character));
    return batch;
}

sim::InputBatch extended(uint8_t scan_code) {
    sim::InputBatch batch;
    // The zero byte marks an extended key and travels in the same batch as its scan code: 48h
    // becomes 00 48.
    batch.keys.push_back('\0');
    batch.keys.push_back(static_cast<char>(scan_code));
    return batch;
}

sim::InputBatch text(const std::string& characters) {
    sim::InputBatch batch;
    batch.keys = characters;
    return batch;
}

sim::InputBatch escape() { return key(0x1B); }

sim::InputBatch mouse_press(uint8_t button, uint16_t count, bool held) {
    sim::InputBatch batch;
    batch.presses.push_back(sim::MousePress{button, count, held});
    return batch;
}

sim::InputBatch mouse_motion(int16_t mickeys) {
    sim::InputBatch batch;
    batch.motion = mickeys;
    return batch;
}

// ---- Runners and scenarios --------------------------------------------------------------

namespace {

std::vector<Runner>& runner_registry() {
    // Built on first use, so a registrar in another file may run before this file's own statics,
    // and the host runner still comes first.
    static std::vector<Runner> all = {Runner{"host", &run_on_host}};
    return all;
}

}  // namespace

const std::vector<Runner>& runners() { return runner_registry(); }

RunnerRegistrar::RunnerRegistrar(Runner runner) { runner_registry().push_back(std::move(runner)); }

std::vector<Scenario>& scenario_registry() {
    static std::vector<Scenario> registry;
    return registry;
}

ScenarioRegistrar::ScenarioRegistrar(std::vector<Scenario> (*table)()) {
    for (Scenario& scenario : table()) scenario_registry().push_back(std::move(scenario));
}

}  // namespace elmtest
