// The built deliverables themselves, run in the emulator: each starts on its
// date line and leaves on Esc, Alt-F writes the text copy, and no run needs
// more stack than the image builder keeps free.
#include <gtest/gtest.h>

#include <string>

#include "dos_files.h"
#include "emulator.h"
#include "harness.h"
#include "image_limits.h"
#include "pc.h"

namespace {

std::string first_line(const std::string& document) { return elm_tools::stored_lines(document).value().front(); }

elmtest::EmulatorRun run_deliverable(int day, std::vector<sim::InputBatch> input) {
    elmtest::Setup setup;
    setup.input = std::move(input);
    return elmtest::run_executable(elm_tools::read_file(dos_test::deliverable_path(day)), setup);
}

TEST(RealBinary, EveryDeliverableShowsItsDateLineAndLeavesOnEsc) {
    for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE(day);
        // Without input the run stops at the first wait, with the first page
        // on the screen; Esc would clear it.
        elmtest::EmulatorRun shown = run_deliverable(day, {});
        ASSERT_EQ(shown.fault, "");
        EXPECT_EQ(shown.result.outcome, sim::Outcome::out_of_input);
        const std::string date = dos_test::expanded(first_line(elm_tools::read_file(dos_test::document_path(day))));
        EXPECT_EQ(shown.result.row_text(0).substr(0, date.size()), date);

        elmtest::EmulatorRun left = run_deliverable(day, {elmtest::escape()});
        ASSERT_EQ(left.fault, "");
        EXPECT_EQ(left.result.outcome, sim::Outcome::exited);
        EXPECT_EQ(left.result.exit_code, 0);
        EXPECT_LE(left.stack_high_water, dos_image::viewer_stack_allowance);
    }
}

TEST(RealBinary, AltFWritesTheStoredNameWithExpandedLinesAndCrLf) {
    const std::string document = elm_tools::read_file(dos_test::document_path(4));
    const std::string expected = dos_test::expected_text_copy(document);
    elmtest::EmulatorRun run =
        run_deliverable(4, {elmtest::extended(pc::scan::alt_f), elmtest::key('y'), elmtest::escape()});
    ASSERT_EQ(run.fault, "");
    EXPECT_EQ(run.result.outcome, sim::Outcome::exited);
    ASSERT_TRUE(run.result.file("ELM04.TXT").has_value());
    EXPECT_TRUE(*run.result.file("ELM04.TXT") == expected);
    EXPECT_LE(run.stack_high_water, dos_image::viewer_stack_allowance);
}

TEST(RealBinary, ANullMouseVectorMeansNoMouse) {
    struct Case { bool vector_set; sim::Outcome outcome; uint32_t resets; };
    for (Case c : {Case{true, sim::Outcome::exited, 1}, Case{false, sim::Outcome::runaway, 0}}) {
        SCOPED_TRACE(c.vector_set);
        elmtest::Setup setup;
        setup.mouse_installed = true;
        setup.input = {elmtest::mouse_press(1)};  // the right button leaves, when it is read
        setup.call_limit = 20000;
        elmtest::EmulatorOptions options;
        options.mouse_vector_set = c.vector_set;
        elmtest::EmulatorRun run =
            elmtest::run_executable(elm_tools::read_file(dos_test::deliverable_path(4)), setup, options);
        EXPECT_EQ(run.result.outcome, c.outcome);
        EXPECT_EQ(run.result.pc->mouse_calls(0x00), c.resets);
    }
}

TEST(RealBinary, ARunawayStopsAtTheInstructionCap) {
    elmtest::Setup setup;
    elmtest::EmulatorOptions options;
    options.instruction_cap = 1000;  // far short of the first page
    elmtest::EmulatorRun run =
        elmtest::run_executable(elm_tools::read_file(dos_test::deliverable_path(4)), setup, options);
    EXPECT_EQ(run.fault, "instruction cap reached");
    EXPECT_EQ(run.result.outcome, sim::Outcome::running);
}

}  // namespace
