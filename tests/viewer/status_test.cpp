// The status row and the help window: the two texts cell by cell, the
// column that is never written, where the cursor is left, and which events
// close the help window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "viewer_fixture.h"
#include "viewer.h"

namespace {

using namespace fixture;

// The help text's 16 lines of 39 characters, as the window shows them.
std::string help_line(int line) { return std::string(initial_block().help_text + line * 41, 39); }

// ---- The status row ------------------------------------------------------------------

TEST(StatusText, NormalTextReadsAsTheKeySummary) {
    std::string text(initial_block().normal_status_text, 79);
    EXPECT_EQ(text.substr(0, 68), " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  ");
    EXPECT_EQ(text[68], '\x18');
    EXPECT_EQ(text[69], '\x19');
    EXPECT_EQ(text.substr(70), "  PgDn   ");
    std::string pause(initial_block().pause_status_text, 79);
    EXPECT_EQ(pause, " Press Any Key to Continue" + std::string(41, ' ') + "ESC to Quit ");
}

struct StatusCase {
    std::string name;
    std::string tail;
    sim::Adapter adapter;
    Input input;
    bool pause_text;
    uint8_t column_79_attr;
    int cursor_row, cursor_column;
};

std::vector<StatusCase> status_cases() {
    return {
        // After start-up the cursor stays where the status text ended.
        {"status_row_at_start_colour", "", sim::Adapter::vga_colour, {}, false, normal_attr, 24, 78},
        {"status_row_at_start_monochrome", "", sim::Adapter::mda, {}, false, 0x07, 24, 78},
        {"status_row_at_start_cga", "", sim::Adapter::cga, {}, false, normal_attr, 24, 78},
        {"status_row_at_start_ega_monochrome", "", sim::Adapter::ega_monochrome, {}, false, 0x07, 24, 78},
        {"status_row_in_pause_mode", " /p", sim::Adapter::vga_colour, {}, true, normal_attr, 0, 0},
        {"status_row_again_with_every_pause_page", " /p", sim::Adapter::vga_colour, key('x') + key('x'), true, normal_attr, 0, 0},
        {"status_row_after_paging_under_s", " /s", sim::Adapter::vga_colour, page_down + down, false, normal_attr, 0, 0},
        // The page prompt closed draws the row again and parks the cursor.
        {"status_row_after_the_page_prompt", "", sim::Adapter::vga_colour, key('1') + typed("2\r"), false, normal_attr, 24, 34},
        {"status_row_after_a_letter", "", sim::Adapter::vga_colour, key('q'), false, normal_attr, 24, 34},
        {"status_row_after_the_page_prompt_monochrome", "", sim::Adapter::mda, key('1') + typed("7\x1b"), false, 0x07, 24, 34},
    };
}

ELM_SCENARIOS(status_row) {
    std::vector<elmtest::Scenario> table;
    for (const StatusCase& c : status_cases()) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(lines_419(), c.input, c.tail);
                             setup.adapter = c.adapter;
                             return setup;
                         },
                         [c](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             const char* text = c.pause_text ? initial_block().pause_status_text
                                                             : initial_block().normal_status_text;
                             EXPECT_TRUE(status_row_is(r, text, c.column_79_attr));
                             EXPECT_EQ(r.cursor().row, c.cursor_row);
                             EXPECT_EQ(r.cursor().column, c.cursor_column);
                             EXPECT_TRUE(r.pc->cursor_hidden());
                         }});
    }
    return table;
}

// Every command that draws on the status row, one after the other: column 79
// keeps the blank in the attribute of the start-up clear throughout.
ELM_SCENARIOS(column_79) {
    Input session = page_down + key('1') + typed("3\r") + key('F') + typed("Line 9\r") + f1 + esc +
                    extended(pc::scan::alt_h) + key('n') + key('7') + key('2') + typed("\x1b") + end + key('x');
    return {{"column_79_of_the_status_row_is_never_written",
             [session] { return setup_for(lines_419(), session); },
             [](const elmtest::RunResult& r) {
                 EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                 EXPECT_EQ(r.pc->keys_left(), 0u);
                 EXPECT_TRUE(normal_status_row(r));
             }}};
}

// Drawing the status row goes through the BIOS alone, so it writes the same
// cells whatever switch is given.
TEST(StatusLine, DrawnThroughTheBiosCellByCell) {
    elmtest::Setup setup = setup_for(lines_419(), {});
    elmtest::HostSession session(setup);
    ASSERT_TRUE(session.run(&draw_status_line));
    elmtest::RunResult r = session.result();
    // Nothing else of the screen was touched: the model's memory starts blank.
    for (int column = 0; column < 79; ++column) {
        EXPECT_EQ(r.cell(24, column).character, static_cast<uint8_t>(initial_block().normal_status_text[column]));
        EXPECT_EQ(r.cell(24, column).attribute, status_attr);
    }
    EXPECT_EQ(r.cell(24, 79), r.cell(23, 79));
    EXPECT_EQ(r.state->status_column, 79);
    EXPECT_EQ(r.cursor().row, 24);
    EXPECT_EQ(r.cursor().column, 34);
}

// ---- The help window ------------------------------------------------------------------

// The window as F1 leaves it: 16 lines of text, then a blank row, all of
// rows 0 to 16 and columns 0 to 40 in `attribute`; the page goes on to its
// right and below it.
::testing::AssertionResult help_window_open(const elmtest::RunResult& r, uint8_t attribute,
                                           const std::vector<std::string>& lines, int top) {
    for (int row = 0; row <= 16; ++row) {
        std::string want = row < 16 ? help_line(row) + "  " : std::string(41, ' ');
        for (int column = 0; column <= 40; ++column) {
            sim::Cell cell = r.cell(row, column);
            if (cell.character != static_cast<uint8_t>(want[column]) || cell.attribute != attribute) {
                return ::testing::AssertionFailure() << "help cell " << row << "," << column << " holds "
                                                     << int(cell.character) << "/" << int(cell.attribute);
            }
        }
        std::string page = row_of(lines[top + row], '\0');
        if (r.row_text(row).substr(41) != page.substr(41)) {
            return ::testing::AssertionFailure() << "row " << row << " right of the window changed";
        }
    }
    for (int row = 17; row < 24; ++row) {
        if (r.row_text(row) != row_of(lines[top + row], '\0')) {
            return ::testing::AssertionFailure() << "row " << row << " below the window changed";
        }
    }
    return ::testing::AssertionSuccess();
}

struct HelpCase {
    std::string name;
    Input after_f1;
    bool closes;
};

std::vector<HelpCase> help_cases() {
    return {
        {"help_closed_by_escape", esc, true},
        {"help_closed_by_the_right_button", right_press(), true},
        {"help_closed_by_extended_scan_code_1b", extended(keys::escape), true},
        {"help_open_after_a_letter", key('a'), false},
        {"help_open_after_enter", key('\r'), false},
        {"help_open_after_a_digit", key('5'), false},
        {"help_open_after_f1", f1, false},
        {"help_open_after_page_down", page_down, false},
        {"help_open_after_home", home, false},
        {"help_open_after_a_left_press", left_press(), false},
        {"help_open_after_a_held_left_press", left_press(true), false},
        {"help_open_after_motion", motion(40) + motion(-40), false},
        {"help_open_after_many_keys", typed("qwerty") + extended(pc::scan::f2) + extended(pc::scan::alt_f), false},
    };
}

ELM_SCENARIOS(help_window) {
    std::vector<elmtest::Scenario> table;
    for (const HelpCase& c : help_cases()) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(lines_419(), page_down + f1 + c.after_f1);
                             setup.mouse_installed = true;
                             return setup;
                         },
                         [c](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             EXPECT_TRUE(normal_status_row(r));
                             EXPECT_TRUE(r.pc->cursor_hidden());
                             if (c.closes) {
                                 // The same page comes back over the window.
                                 EXPECT_TRUE(page_is(r, lines_419(), 24));
                             } else {
                                 EXPECT_TRUE(help_window_open(r, 0x07, lines_419(), 24));
                                 EXPECT_EQ(r.cursor().row, 16);
                                 EXPECT_EQ(r.cursor().column, 0);
                             }
                         }});
    }
    return table;
}

// The window's answer, 0000h, is a key without a meaning: it clears the
// prompt flag itself, so the next digit opens the page prompt at once. A
// navigation key answering the disk-copy prompt leaves the flag set, and the
// digit after it only draws the page again.
ELM_SCENARIOS(prompt_flag) {
    auto add = [](const std::string& name, const Input& input, int top, bool prompt_open) {
        return elmtest::Scenario{name, [input] { return setup_for(lines_419(), input); },
                                 [top, prompt_open](const elmtest::RunResult& r) {
                                     EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                                     EXPECT_TRUE(page_is(r, lines_419(), top));
                                     EXPECT_EQ(r.row_text(24).substr(44, 6) == " Page:", prompt_open);
                                     EXPECT_EQ(r.pc->cursor_hidden(), !prompt_open);
                                 }};
    };
    Input page_3 = times(2, page_down);
    Input copy_answered_with_page_down = page_3 + extended(pc::scan::alt_f) + page_down;
    return {add("digit_after_help_opens_the_prompt", page_3 + f1 + esc + key('5'), 48, true),
            add("copy_prompt_answered_with_page_down", copy_answered_with_page_down, 72, false),
            add("digit_after_the_copy_prompt_only_redraws", copy_answered_with_page_down + key('5'), 72, false),
            add("second_digit_after_the_copy_prompt_opens_the_prompt",
                copy_answered_with_page_down + key('5') + key('5'), 72, true)};
}

// A match painted before F1 is gone when the window closes.
ELM_SCENARIOS(help_clears_the_match) {
    return {{"help_takes_the_highlight_away",
             [] { return setup_for(lines_419(), key('F') + typed("Line 3 ccc\r") + f1 + esc); },
             [](const elmtest::RunResult& r) {
                 EXPECT_TRUE(page_is(r, lines_419(), 0));
                 for (int column = 0; column < 80; ++column) EXPECT_EQ(r.cell(2, column).attribute, normal_attr);
             }}};
}

ELM_SCENARIOS(help_monochrome) {
    return {{"help_window_on_monochrome_is_bright_white",
             [] {
                 elmtest::Setup setup = setup_for(lines_419(), f1);
                 setup.adapter = sim::Adapter::ega_monochrome;
                 return setup;
             },
             [](const elmtest::RunResult& r) {
                 EXPECT_TRUE(help_window_open(r, 0x0F, lines_419(), 0));
                 EXPECT_TRUE(normal_status_row(r, 0x07));
             }},
            {"help_under_s_then_the_page_through_standard_output",
             [] { return setup_for(lines_419(), page_down + f1 + esc, " /s"); },
             [](const elmtest::RunResult& r) {
                 EXPECT_TRUE(page_is(r, lines_419(), 24, ' '));
                 EXPECT_TRUE(normal_status_row(r));
             }}};
}

// The window takes the attribute of the third marker on colour, whatever
// the image holds there, and 0Fh on monochrome whatever it holds.
struct HelpAttrCase {
    sim::Adapter adapter;
    uint8_t marker_attr_3;
    uint8_t window_attr;
};

class HelpAttribute : public ::testing::TestWithParam<HelpAttrCase> {};

TEST_P(HelpAttribute, FollowsTheAdapter) {
    elmtest::Setup setup = setup_for(lines_419(), f1);
    setup.adapter = GetParam().adapter;
    uint8_t marker = GetParam().marker_attr_3;
    setup.tweak_state = [marker](DataBlock& s) { s.display.marker_attr_3 = marker; };
    elmtest::RunResult r = elmtest::run_on_host(setup);
    EXPECT_TRUE(help_window_open(r, GetParam().window_attr, lines_419(), 0));
}

INSTANTIATE_TEST_SUITE_P(Help, HelpAttribute,
                         ::testing::Values(HelpAttrCase{sim::Adapter::vga_colour, 0x07, 0x07},
                                           HelpAttrCase{sim::Adapter::cga, 0x3A, 0x3A},
                                           HelpAttrCase{sim::Adapter::mda, 0x3A, 0x0F},
                                           HelpAttrCase{sim::Adapter::ega_monochrome, 0x07, 0x0F}));

CommandResult help_answer;
void help_alone() { help_answer = handle_command_key(pc::scan::f1); }

TEST(ShowHelp, HandsBackNoKeyAndKeepsThePosition) {
    elmtest::Setup setup = setup_for(lines_419(), key('x') + right_press() + left_press() + key(0x1B) + key('y'));
    setup.mouse_installed = true;
    setup.stdout_is_console = false;
    setup.tweak_state = [](DataBlock& s) { s.has_mouse = 1; };
    elmtest::HostSession session(setup);
    help_answer = CommandResult{0xFFFF, CommandAction::act_on_key};
    ASSERT_TRUE(session.run(&help_alone));
    EXPECT_EQ(help_answer.action, CommandAction::command_done);
    EXPECT_EQ(session.result().state->keep_position, 1);
    // The window ended on the right button; the left press and the keys behind it wait.
    EXPECT_EQ(session.pc().keys_left(), 0u);
    EXPECT_EQ(session.pc().batches_left(), 3u);
    // The whole text goes to standard output, wherever that leads.
    EXPECT_EQ(session.pc().stdout_bytes(), std::string(initial_block().help_text, 656));
}

}  // namespace
