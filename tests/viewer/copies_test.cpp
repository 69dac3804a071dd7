// The disk copy (Alt-F) and the printer copy (Alt-H) over the PC model: the
// prompts, every class of answer, the exact bytes written, and the
// write-error ending, short writes included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_block_init.h"
#include "harness.h"
#include "viewer_fixture.h"

namespace {

using namespace fixture;

// The 68 characters start at column 5 of row 10 and leave the cursor at column 73. A changed
// prompt shifts the padding and cursor columns expected below, and the place where the write error
// wraps.
const std::string copy_prompt =
    "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?";
// These 22 characters stand between two margins of 29, so the cursor waits at column 51.
const std::string printer_prompt = "Printer ready? <y/n>: ";
const std::string write_error = "DOS Write Error.\r\n";
const std::string copy_name = "ELM04.TXT";


// Written out by hand: every TAB as eight blanks, every other byte as it is.
const std::string small_copy = std::string(32, ' ') + "    April 4\r\n" + " \r\n" + std::string(9, ' ') +
                               "\0Judges  19\r\n"s + "\r\n" + "a" + std::string(8, ' ') + "b" +
                               std::string(8, ' ') + "\r\n" + "\xE0x\xE1\xE2\xFF\r\n";

// The copy of any document, by the rule.
std::string expanded_copy(const std::vector<std::string>& lines) {
    // The 128-byte limit that the copies keep for a line is not modelled here, so pass only lines
    // that expand to no more than that.
    std::string copy;
    for (const std::string& line : lines) {
        // A TAB gives eight blanks wherever it stands; it does not advance to a tab stop. "a\tb"
        // becomes "a", eight blanks and "b", ten bytes in all.
        for (char c : line) copy += c == '\t' ? std::string(8, ' ') : std::string(1, c);
        copy += "\r\n";
    }
    return copy;
}

// The small lines, then filler up to 60 lines, so that navigation shows.
std::vector<std::string> sixty_lines() {
    std::vector<std::string> lines = plain_lines(60);
    // The small lines take the first six places, so a copy of this document still meets TABs, an
    // empty line and a zero byte. There must be no more than 60 of them, as the index is not
    // checked.
    for (size_t i = 0; i < small_lines.size(); ++i) lines[i] = small_lines[i];
    return lines;
}

// Alt-F and Alt-H arrive as extended keys, known by their scan codes and not by a character.
const Input alt_f = extended(0x21);
const Input alt_h = extended(0x23);

// ---- Every class of answer ----------------------------------------------------------

enum class Then { copied, declined, exits };

// One row serves both prompts. For Alt-H only `copied` matters: declined and exits alike mean that
// nothing is printed and the page stays. `disk_top` is not read when `disk` is `exits`, so the 0
// in those rows is a filler.
struct Answer {
    std::string name;
    Input input;
    Then disk;      // what Alt-F does with it
    int disk_top;   // the page afterwards, from the page at top 24
};

// The tops follow from 60 lines, 24 text rows and a start at 24: a page down gives 48, a page up
// 0, a line either way 23 or 25, and End 60 - 24 = 36. A page down may thus pass the top that End
// chooses. The extended codes 0x59 and 0x79 have the values of 'Y' and 'y', and they count as a
// yes.
std::vector<Answer> answers() {
    return {
        {"Y", key('Y'), Then::copied, 24},
        {"y", key('y'), Then::copied, 24},
        {"extended_59", extended(0x59), Then::copied, 24},
        {"extended_79", extended(0x79), Then::copied, 24},
        {"N", key('N'), Then::declined, 24},
        {"n", key('n'), Then::declined, 24},
        {"enter", key('\r'), Then::declined, 24},
        {"blank", key(' '), Then::declined, 24},
        {"f1", extended(0x3B), Then::declined, 24},
        {"escape", key(0x1B), Then::exits, 0},
        {"right_button", {elmtest::mouse_press(1)}, Then::exits, 0},
        {"page_down", page_down, Then::declined, 48},
        {"page_up", extended(0x49), Then::declined, 0},
        {"up", extended(0x48), Then::declined, 23},
        {"down", down, Then::declined, 25},
        {"home", home, Then::declined, 0},
        {"end", extended(0x4F), Then::declined, 36},
        {"left_button", {elmtest::mouse_press(0)}, Then::declined, 48},
        {"left_button_held", {elmtest::mouse_press(0, 1, true)}, Then::declined, 23},
        {"motion_down", {elmtest::mouse_motion(11)}, Then::declined, 25},
        {"motion_up", {elmtest::mouse_motion(-11)}, Then::declined, 23},
    };
}

// The page down comes first so that the prompt opens over top 24. From top 0, an answer that moves
// up or home could not be told from one that leaves the page alone. The mouse is there for every
// answer, since some of them are buttons or motion.
elmtest::Setup answer_setup(const Input& command, const Input& answer) {
    elmtest::Setup setup = setup_for(sixty_lines());
    setup.mouse_installed = true;
    setup.input = page_down + command + answer;
    return setup;
}

// An ordinary exit leaves blanks in attribute 0x07, and the corner cell stands for the whole
// screen. The write-error ending differs: it does not clear, and expect_write_error checks that.
void expect_screen_cleared_for_exit(const elmtest::RunResult& r) {
    EXPECT_EQ(r.outcome, sim::Outcome::exited);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.cell(0, 0), (sim::Cell{' ', 0x07}));
}

// Makes two scenarios from each answer, one for each prompt. The lambdas hold their own copies of
// the answer and the lines, because they run after this function has returned and its locals are
// gone.
std::vector<elmtest::Scenario> answer_scenarios() {
    std::vector<elmtest::Scenario> table;
    const std::vector<std::string> lines = sixty_lines();
    for (const Answer& a : answers()) {
        table.push_back({"alt_f_answered_" + a.name, [a] { return answer_setup(alt_f, a.input); },
                         [a, lines](const elmtest::RunResult& r) {
                             if (a.disk == Then::exits) {
                                 expect_screen_cleared_for_exit(r);
                                 // Esc or the right button at the prompt must end the run before
                                 // the file is created, so not even an empty one may be left.
                                 EXPECT_FALSE(r.file(copy_name));
                                 return;
                             }
                             // Running out of input means that the viewer was still waiting for a
                             // key, so the answer did not end the run.
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             EXPECT_EQ(shown_top(r, lines), a.disk_top);
                             if (a.disk == Then::copied) EXPECT_EQ(r.file(copy_name), expanded_copy(lines));
                             else EXPECT_FALSE(r.file(copy_name));
                             // Holds for a declined answer as well as for a finished copy, which
                             // must have closed its file.
                             EXPECT_EQ(r.pc->open_files(), 0u);
                         }});
        // The printer prompt folds its answer: nothing it declines leaves the
        // page or ends the run.
        table.push_back({"alt_h_answered_" + a.name, [a] { return answer_setup(alt_h, a.input); },
                         [a, lines](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             EXPECT_EQ(shown_top(r, lines), 24);
                             EXPECT_EQ(r.printer_bytes(), a.disk == Then::copied ? expanded_copy(lines) : "");
                             EXPECT_TRUE(r.files.empty());
                         }});
    }
    return table;
}

// ---- Prompts, exact streams, replacement, failures --------------------------------

elmtest::Setup small_setup(const Input& input) {
    elmtest::Setup setup = setup_for(small_lines);
    setup.input = input;
    return setup;
}

// A direct clear leaves character 0 in the cells, not blanks. Row 10 is skipped because the prompt
// stands there, and the loop stops before row 24, the status row.
void expect_text_area_clear_but_row_10(const elmtest::RunResult& r) {
    for (int row = 0; row < 24; ++row) {
        if (row == 10) continue;
        EXPECT_EQ(r.row_text(row), std::string(80, '\0')) << "row " << row;
    }
}

// A copy that ends in the write-error ending: the message behind the
// prompt on standard output, the run over with code 0, and the screen as the
// prompt left it.
void expect_write_error(const elmtest::RunResult& r, const std::string& prompt) {
    EXPECT_EQ(r.outcome, sim::Outcome::exited);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.stdout_bytes(), prompt + write_error);
    EXPECT_EQ(r.pc->border_sets(), 1u);  // only start-up's clear
    EXPECT_EQ(r.cursor().start_line, 0x06);
    EXPECT_EQ(r.cursor().end_line, 0x07);
    expect_text_area_clear_but_row_10(r);
}

// Writes in order: line 0 text (1) and CR LF (2), line 1 (3, 4), line 2 (5,
// 6), the empty line 3 its CR LF alone (7), line 4 (8, 9), line 5 (10, 11).
// The copy is 99 bytes; line 0 takes 43 and its CR LF 2 more.
std::vector<WriteFault> faults() {
    // The third value counts the bytes that arrive. A failing write adds nothing: writes 1 to 6
    // bring 43, 2, 1, 2, 20 and 2 bytes, so failing the seventh leaves 70. A short write keeps
    // what fits: room for 44 ends after the first CR, and room for 98 lacks only the last LF. Room
    // for exactly 99 is no error.
    return {
        {"first_line_fails", failing_write(1), 0, true},
        {"first_line_end_fails", failing_write(2), 43, true},
        {"second_line_fails", failing_write(3), 45, true},
        {"empty_line_end_fails", failing_write(7), 70, true},
        {"last_line_end_fails", failing_write(11), 97, true},
        {"no_room_at_all", room_for(0), 0, true},
        {"line_end_short", room_for(44), 44, true},
        {"line_short", room_for(50), 50, true},
        {"last_line_end_short", room_for(98), 98, true},
        {"exactly_enough_room", room_for(99), 99, false},
    };
}

std::vector<elmtest::Scenario> stream_scenarios() {
    std::vector<elmtest::Scenario> table = {
        {"alt_f_prompt",
         [] { return small_setup(alt_f); },
         [](const elmtest::RunResult& r) {
             // The script ends at the open prompt, so the checks see the screen while the viewer
             // waits for the answer.
             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
             EXPECT_EQ(r.row_text(10), std::string(5, '\0') + copy_prompt + std::string(7, '\0'));
             expect_text_area_clear_but_row_10(r);
             EXPECT_EQ(r.cursor().row, 10);
             EXPECT_EQ(r.cursor().column, 73);
             // The cursor is hidden although its position is right behind the prompt, so both are
             // checked.
             EXPECT_TRUE(r.pc->cursor_hidden());
         }},
        {"alt_h_prompt",
         [] { return small_setup(alt_h); },
         [](const elmtest::RunResult& r) {
             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
             EXPECT_EQ(r.row_text(10), std::string(29, '\0') + printer_prompt + std::string(29, '\0'));
             expect_text_area_clear_but_row_10(r);
             EXPECT_EQ(r.cursor().row, 10);
             EXPECT_EQ(r.cursor().column, 51);
             EXPECT_TRUE(r.pc->cursor_hidden());
         }},
        {"alt_f_writes_the_expanded_lines",
         [] { return small_setup(alt_f + key('y')); },
         [](const elmtest::RunResult& r) {
             EXPECT_EQ(r.file(copy_name), small_copy);
             EXPECT_EQ(r.files.size(), 1u);
             EXPECT_TRUE(row_shows(r, 0, small_lines[0]));
         }},
        {"alt_h_prints_the_expanded_lines",
         [] { return small_setup(alt_h + key('Y')); },
         [](const elmtest::RunResult& r) {
             EXPECT_EQ(r.printer_bytes(), small_copy);
             EXPECT_TRUE(r.files.empty());
         }},
        {"second_alt_f_replaces_the_first",
         [] {
             elmtest::Setup setup = small_setup(alt_f + key('y') + alt_f + key('y'));
             // The old file is longer than the 99 bytes of the copy. Writing over it without
             // cutting it off first would leave some of the old bytes at the end.
             setup.files = {{copy_name, std::string(500, 'o')}};
             return setup;
         },
         [](const elmtest::RunResult& r) { EXPECT_EQ(r.file(copy_name), small_copy); }},
        {"alt_f_over_a_read_only_file",
         [] {
             elmtest::Setup setup = small_setup(alt_f + key('y'));
             setup.files = {{copy_name, "kept", true}};
             return setup;
         },
         [](const elmtest::RunResult& r) {
             EXPECT_EQ(r.outcome, sim::Outcome::exited);
             EXPECT_EQ(r.exit_code, 0);
             EXPECT_EQ(r.file(copy_name), "kept");
             // The message stands right behind the prompt and wraps at
             // column 80; the cursor ends behind its line end.
             EXPECT_EQ(r.row_text(10).substr(5), copy_prompt + "DOS Wri");
             EXPECT_EQ(r.row_text(11).substr(0, 9), "te Error.");
             EXPECT_EQ(r.cursor().row, 12);
             EXPECT_EQ(r.cursor().column, 0);
             EXPECT_EQ(r.cursor().start_line, 0x06);
             EXPECT_TRUE(normal_status_row(r));
         }},
        {"alt_f_create_fails",
         [] {
             elmtest::Setup setup = small_setup(alt_f + key('y'));
             setup.create_fails = true;
             setup.stdout_is_console = false;
             return setup;
         },
         [](const elmtest::RunResult& r) {
             expect_write_error(r, copy_prompt);
             EXPECT_TRUE(r.files.empty());
         }},
        {"alt_f_of_an_empty_document",
         [] {
             elmtest::Setup setup = small_setup(alt_f + key('y'));
             setup.document = elmtest::make_document({});
             return setup;
         },
         [](const elmtest::RunResult& r) { EXPECT_EQ(r.file(copy_name), ""); }},
        {"alt_h_of_an_empty_document",
         [] {
             elmtest::Setup setup = small_setup(alt_h + key('y'));
             setup.document = elmtest::make_document({});
             return setup;
         },
         [](const elmtest::RunResult& r) {
             // No bytes reach the printer here, so the outcome is what tells success from the
             // write-error ending.
             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
             EXPECT_EQ(r.printer_bytes(), "");
         }},
        // The page that was on screen comes back after the copy: a
        // navigation answer moves from it, and keep_position is still set,
        // so the first digit after it only draws the page again and the
        // second opens the page prompt.
        {"alt_f_navigation_answer_keeps_position",
         [] {
             elmtest::Setup setup = setup_for(sixty_lines());
             setup.input = page_down + alt_f + page_down + key('1') + key('1') + typed("1\r");
             return setup;
         },
         [](const elmtest::RunResult& r) { EXPECT_EQ(shown_top(r, sixty_lines()), 0); }},
        {"alt_f_under_s_clears_through_the_bios",
         [] {
             elmtest::Setup setup = small_setup(alt_f);
             setup.command_tail = " /s";
             return setup;
         },
         [](const elmtest::RunResult& r) {
             // With /s the cleared rows hold blanks in the normal attribute, where the direct
             // clear leaves character 0. That is why expect_text_area_clear_but_row_10 cannot be
             // used here.
             EXPECT_EQ(r.row_text(0), std::string(80, ' '));
             EXPECT_EQ(r.cell(0, 0).attribute, normal_attr);
             EXPECT_EQ(r.row_text(10).substr(5, 68), copy_prompt);
         }},
    };

    // The same faults for both copies: the disk file's writes, or the
    // printer's.
    struct Copy {
        std::string name;
        Input command;
        // A pointer to member selects the set of faults to fill in, so one loop can build the
        // scenarios of both copies.
        sim::WriteFaults elmtest::Setup::*faults;
        std::string prompt;
        bool to_file;
    };
    const Copy copies[] = {
        {"alt_f_", alt_f, &elmtest::Setup::file_faults, copy_prompt, true},
        {"alt_h_", alt_h, &elmtest::Setup::printer_faults, printer_prompt, false},
    };
    for (const Copy& c : copies) {
        for (const WriteFault& f : faults()) {
            table.push_back({c.name + f.name,
                             [c, f] {
                                 elmtest::Setup setup = small_setup(c.command + key('y'));
                                 // The dot binds tighter than `.*`, so this reads as
                                 // setup.*(c.faults): the file's or the printer's faults in this
                                 // setup.
                                 setup.*c.faults = f.faults;
                                 setup.stdout_is_console = false;
                                 return setup;
                             },
                             [c, f](const elmtest::RunResult& r) {
                                 if (f.error) {
                                     expect_write_error(r, c.prompt);
                                 } else {
                                     EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                                     EXPECT_EQ(r.stdout_bytes(), c.prompt);
                                 }
                                 // The marker keeps a missing file apart from an empty one. Where
                                 // 0 bytes are expected, the disk copy must still have created its
                                 // file.
                                 std::string got = c.to_file ? r.file(copy_name).value_or("<none>") : r.printer_bytes();
                                 EXPECT_EQ(got, small_copy.substr(0, f.written));
                             }});
        }
    }
    return table;
}

}  // namespace

ELM_SCENARIOS(copies) {
    std::vector<elmtest::Scenario> table = answer_scenarios();
    // The temporary vector lives until the loop ends and is not used again, so its scenarios can
    // be moved out.
    for (elmtest::Scenario& s : stream_scenarios()) table.push_back(std::move(s));
    return table;
}

namespace {

// ---- The reading of April 4: sizes by formula, state after a copy (host) ------

size_t copy_size(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) {
        size_t tabs = 0;
        for (char c : line) tabs += c == '\t';
        // A TAB is already counted once in the line's size, so seven more make eight; the 2 is the
        // CR LF. The small line with "a", TAB, "b", TAB gives 4 + 14 + 2 = 20. This reckons the
        // size without expanded_copy, as a second check on it.
        size += line.size() + 7 * tabs + 2;
    }
    return size;
}

TEST(Copies, ReadingOfApril4IsCopiedWholeToDiskAndPrinter) {
    std::vector<std::string> lines = april_4();
    elmtest::Setup setup = setup_for(lines);
    setup.input = alt_f + key('y') + alt_h + key('y');
    elmtest::RunResult r = elmtest::run_on_host(setup);
    // Stops the test if there is no file, since the next lines dereference the result.
    ASSERT_TRUE(r.file(copy_name));
    EXPECT_EQ(r.file(copy_name)->size(), copy_size(lines));
    EXPECT_EQ(*r.file(copy_name), expanded_copy(lines));
    EXPECT_EQ(r.printer_bytes(), expanded_copy(lines));
    EXPECT_EQ(r.state->top_line, 0);  // the page on screen was drawn again
    EXPECT_EQ(r.state->next_line, 24);
    // A confirmed copy leaves this clear, unlike a navigation answer at the prompt, after which
    // the first digit only draws the page again.
    EXPECT_EQ(r.state->keep_position, 0);
    EXPECT_EQ(r.state->redraw, 1);
}

TEST(Copies, ConfirmedCopyLeavesThePageAndClearsTheMatch) {
    elmtest::Setup setup = setup_for(april_4());
    // The search and its repeat bring the page to top 120 before the copy, so a copy that went
    // back to the start of the document would show.
    setup.input = find("Levite") + repeat_find() + alt_f + key('y');
    elmtest::RunResult r = elmtest::run_on_host(setup);
    EXPECT_EQ(r.state->top_line, 120);
    EXPECT_EQ(r.state->search.highlight_on, 0);
    // The flag alone would not prove that the page was drawn again without the match, so the cells
    // on the screen are checked too.
    EXPECT_EQ(highlighted(r), Cells{});
}

}  // namespace
