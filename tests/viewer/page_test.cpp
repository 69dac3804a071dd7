// Page drawing: the cells that a page leaves in direct mode, and the bytes
// and line ends that it sends through standard output under /s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "screen_checks.h"
#include "viewer.h"

namespace {

using elmtest::RunResult;
using elmtest::Scenario;
using sim::Adapter;
using sim::Cell;
using sim::Outcome;

// Text attributes hold the background in the high four bits and the foreground in the low four:
// 1Fh is bright white on blue, 20h black on green, 50h black on magenta, 07h light grey on black.
constexpr uint8_t normal = 0x1F;
constexpr uint8_t green = 0x20;
constexpr uint8_t magenta = 0x50;
constexpr uint8_t grey = 0x07;
// Character 00h and blank 20h look the same on the screen but compare unequal here, so a check
// against this cell also tells an untouched cell from one that a TAB filled with blanks.
const Cell cleared{0x00, normal};  // a text-area cell that no line drew

// Takes ints because values such as 0xE0 would be a narrowing error in a braced list of signed
// chars. The bytes are appended one at a time, so a 00h stays in the string and counts in its
// length, where a plain literal would end at it.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Leaves the input unset: such a run draws its first page and then stops with out_of_input, the
// outcome the checks expect. A case that needs another page sets `input` on the result.
elmtest::Setup page_of(const std::vector<std::string>& lines, Adapter adapter = Adapter::vga_colour) {
    elmtest::Setup setup;
    setup.adapter = adapter;
    setup.document = elmtest::make_document(lines);
    return setup;
}

// The rows from `first` to 23 are as the clear left them.
testing::AssertionResult rows_cleared(const RunResult& r, int first) {
    // Offset and length count cells, 80 to a row: first = 6 compares 18 * 80 = 1440 cells from
    // cell 480 on. Row 24 is left out because it holds the status row. The segment comes from the
    // run's machine, so the check also serves the monochrome adapter.
    return elmtest::cells_are(r, r.pc->screen_segment(), first * 80, (24 - first) * 80, cleared);
}

// One expected run of cells on a row: text and the attribute it shows in.
struct Run {
    // `text` may be longer than what is left of its row; the comparison then goes on at column 0
    // of the next row, as the 81-byte case uses it.
    int row, column;
    std::string text;
    uint8_t attribute;
};

// A direct-mode page check: the runs of cells, and each row whose remainder
// (after its last run) is cleared.
Scenario direct_page(std::string name, elmtest::Setup setup, std::vector<Run> runs) {
    // Setup and runs are captured by value because the scenario outlives this call and the
    // arguments handed to it.
    return Scenario{std::move(name), [setup] { return setup; },
                    [runs](const RunResult& r) {
                        // Running out of input means that the viewer had finished the page and was
                        // asking for a key, so the cells below are compared on a complete screen.
                        EXPECT_EQ(r.outcome, Outcome::out_of_input);
                        for (const Run& run : runs) {
                            EXPECT_TRUE(elmtest::row_shows(r, run.row, run.column, run.text, run.attribute));
                        }
                        EXPECT_TRUE(elmtest::status_row_shows(r, elmtest::normal_status()));
                    }};
}

ELM_SCENARIOS(page_direct) {
    std::vector<Scenario> table;
    const std::string eight(8, ' ');
    // The X lands in column 5 + 8 = 13; expansion to the next tab stop would put it in column 8.
    // Two TABs in a row put the Y in column 16.
    table.push_back(direct_page("tab_is_eight_blanks_at_any_column", page_of({"abcde\tX", "\t\tY"}),
                                {{0, 0, "abcde" + eight + "X", normal}, {1, 0, eight + eight + "Y", normal}}));
    // Three bytes give two cells: the b stands in column 1, right behind the a, and is the first
    // to show the new attribute.
    table.push_back(direct_page("marker_takes_no_cell", page_of({bytes({0x61, 0xE0, 0x62})}),
                                {{0, 0, "a", normal}, {0, 1, "b", green}}));
    table.push_back(direct_page("marker_toggles_back_to_normal", page_of({bytes({0xE0, 'x', 0xE0, 'y'})}),
                                {{0, 0, "x", green}, {0, 1, "y", normal}}));
    // Markers do not nest. E1h while E0h is in force goes straight to magenta, and the second E1h
    // returns to the normal attribute, not to green.
    table.push_back(direct_page("second_marker_switches_from_the_first",
                                page_of({bytes({0xE0, 'x', 0xE1, 'y', 0xE1, 'z'})}),
                                {{0, 0, "x", green}, {0, 1, "y", magenta}, {0, 2, "z", normal}}));
    table.push_back(direct_page("third_marker_is_grey", page_of({bytes({'a', 0xE2, 'b', 0xE2, 'c'})}),
                                {{0, 0, "a", normal}, {0, 1, "b", grey}, {0, 2, "c", normal}}));
    // A marker in force at the end of a line colours the lines after it,
    // the blanks of a TAB included.
    table.push_back(direct_page("marker_carries_into_the_next_lines",
                                page_of({bytes({'a', 0xE1}), "\tb", "c"}),
                                {{0, 0, "a", normal}, {1, 0, eight + "b", magenta}, {2, 0, "c", magenta}}));
    // On monochrome the page starts in 07h, the third marker's own attribute,
    // so its first E2h switches to the normal one; the clear is in 1Fh.
    {
        elmtest::Setup setup = page_of({bytes({'a', 0xE2, 'b', 0xE2, 'c'})}, Adapter::mda);
        Scenario s = direct_page("mono_page_starts_grey", setup,
                                 {{0, 0, "a", grey}, {0, 1, "b", normal}, {0, 2, "c", grey}});
        // The shared check is copied out first, since the assignment below replaces it; the new
        // check calls the copy and then adds its own comparisons. The same pattern serves the
        // other cases here that extend a direct page.
        auto base = s.check;
        s.check = [base](const RunResult& r) {
            base(r);
            // The first cell behind the three letters still has 1Fh: drawing in 07h changes the
            // attribute of the drawn cells and not of the rest of the row.
            EXPECT_EQ(r.cell(0, 3), cleared);
            EXPECT_TRUE(rows_cleared(r, 1));
        };
        table.push_back(s);
    }
    // A 00h cell in the normal attribute equals a cleared one, so it is the x in column 1 that
    // proves the 00h took a cell. The closing 07h is stored as a character too and does not act as
    // a bell.
    table.push_back(direct_page("heading_mark_and_ff_take_a_cell_each", page_of({bytes({0x00, 'x', 0xFF, 0x07})}),
                                {{0, 0, bytes({0x00, 'x', 0xFF, 0x07}), normal}}));
    // 81 bytes on row 3 fill row 3 and column 0 of row 4, until the line
    // of row 4 draws over that cell.
    {
        // The empty last line belongs to row 4 and draws nothing there, so the 81st L, at cell 3 *
        // 80 + 80 = 320, stays visible in column 0 of that row.
        std::vector<std::string> lines = {"r0", "r1", "r2", std::string(81, 'L'), ""};
        Scenario s = direct_page("line_of_81_bytes_runs_into_the_next_row", page_of(lines),
                                 {{3, 0, std::string(81, 'L'), normal}});
        auto base = s.check;
        s.check = [base](const RunResult& r) {
            base(r);
            // Exactly one cell runs over; the next one is untouched.
            EXPECT_EQ(r.cell(4, 1), cleared);
        };
        table.push_back(s);
        // With text on row 4 its r replaces the 81st L, which is why the run expected on row 3 is
        // now 80 long.
        lines[4] = "row4";
        table.push_back(direct_page("next_row_draws_over_the_run_on", page_of(lines),
                                    {{3, 0, std::string(80, 'L'), normal}, {4, 0, "row4", normal}}));
    }
    {
        Scenario s = direct_page("empty_line_leaves_its_row_cleared", page_of({"a", "", "c"}),
                                 {{0, 0, "a", normal}, {2, 0, "c", normal}});
        auto base = s.check;
        s.check = [base](const RunResult& r) {
            base(r);
            // Cells 80 to 159 are row 1, the row of the empty line. The colour segment can be
            // named directly because page_of defaults to the colour adapter.
            EXPECT_TRUE(elmtest::cells_are(r, pc::colour_segment, 80, 80, cleared));
            EXPECT_TRUE(rows_cleared(r, 3));
        };
        table.push_back(s);
    }
    // The last page of 30 lines holds six; the rows below stay cleared.
    table.push_back(Scenario{"last_short_page",
                             [] {
                                 elmtest::Setup setup = page_of(elmtest::numbered_lines(30));
                                 setup.input = {elmtest::extended(pc::scan::page_down)};
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 for (int row = 0; row < 6; ++row) {
                                     EXPECT_TRUE(elmtest::row_shows(r, row, 0, "Line " + std::to_string(25 + row),
                                                                    normal));
                                 }
                                 EXPECT_EQ(r.cell(5, 7), cleared);
                                 EXPECT_TRUE(rows_cleared(r, 6));
                             }});
    // Each page starts in the screen attribute again: a marker on the top
    // line colours the first page; one line further down, it is gone.
    table.push_back(Scenario{"scrolling_drops_a_marker_of_the_line_above",
                             [] {
                                 std::vector<std::string> lines = elmtest::numbered_lines(30);
                                 // The marker has no second one to end it, so whatever is drawn
                                 // after it on the same page takes its colour.
                                 lines[0] = bytes({0xE0, 'h', 'e', 'a', 'd'});
                                 elmtest::Setup setup = page_of(lines);
                                 setup.input = {elmtest::extended(pc::scan::down)};
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, "Line 2", normal));
                                 // With the top at index 1, row 23 shows index 24. Checking the
                                 // first and the last row shows that green is gone from both ends
                                 // of the page.
                                 EXPECT_TRUE(elmtest::row_shows(r, 23, 0, "Line 25", normal));
                             }});
    table.push_back(Scenario{"page_with_a_marker_on_top",
                             [] {
                                 // Counterpart of the case before, without the key: it proves that
                                 // the marker does colour the page down to row 23, so that its
                                 // absence after scrolling means something.
                                 std::vector<std::string> lines = elmtest::numbered_lines(30);
                                 lines[0] = bytes({0xE0, 'h', 'e', 'a', 'd'});
                                 return page_of(lines);
                             },
                             [](const RunResult& r) {
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, "head", green));
                                 EXPECT_TRUE(elmtest::row_shows(r, 23, 0, "Line 24", green));
                             }});
    table.push_back(Scenario{"document_without_lines",
                             [] { return page_of({}); },
                             [](const RunResult& r) {
                                 EXPECT_EQ(r.outcome, Outcome::out_of_input);
                                 // Starting at row 0 this compares the whole text area, 1920
                                 // cells; the status row is still expected below it.
                                 EXPECT_TRUE(rows_cleared(r, 0));
                                 EXPECT_TRUE(elmtest::status_row_shows(r, elmtest::normal_status()));
                             }});
    return table;
}

// ---- Standard-output mode ----------------------------------------------------------------

elmtest::Setup through_stdout(const std::vector<std::string>& lines, bool console = true) {
    // The tail begins with a blank, as DOS passes it on behind the program name. With `console`
    // true the output lands on the screen and the cases check cells; the byte cases pass false and
    // read what was written.
    elmtest::Setup setup = page_of(lines);
    setup.command_tail = " /s";
    setup.stdout_is_console = console;
    return setup;
}

// Stored length and shown width fall on different sides of 80, so this line tells which of the two
// decides about the line end.
const std::string two_tab_line = "\t\t" + std::string(68, 't');  // 70 bytes, 84 columns

ELM_SCENARIOS(page_stdout) {
    std::vector<Scenario> table;
    // What goes to standard output: a line end behind every stored length
    // up to 79, none behind 80 or more, whatever the expansion gives.
    struct LineEndCase {
        const char* name;
        std::vector<std::string> lines;
        // The complete output of the run, so one byte too many or too few fails the case.
        std::string written;
    };
    // With 80 bytes the b follows at once, while 79 bytes are followed by CR LF. The line with two
    // TABs goes out as 16 + 68 = 84 characters and still gets its line end, because 70 bytes are
    // stored.
    const LineEndCase cases[] = {
        {"stdout_79_bytes_get_a_line_end", {std::string(79, 'a'), "b"}, std::string(79, 'a') + "\r\nb\r\n"},
        {"stdout_80_bytes_get_none", {std::string(80, 'a'), "b"}, std::string(80, 'a') + "b\r\n"},
        {"stdout_70_bytes_with_two_tabs_get_one", {two_tab_line, "b"},
         std::string(16, ' ') + std::string(68, 't') + "\r\nb\r\n"},
        {"stdout_empty_line_is_a_line_end_alone", {"a", "", "c"}, "a\r\n\r\nc\r\n"},
        {"stdout_markers_and_heading_bytes_pass_unchanged", {bytes({0xE0, 'x', 0x00, 0xFF, 0xE1})},
         bytes({0xE0, 'x', 0x00, 0xFF, 0xE1}) + "\r\n"},
    };
    for (const LineEndCase& c : cases) {
        // Capturing `c` copies the whole case; a reference would point into the local array, which
        // is gone when the scenario runs.
        table.push_back(Scenario{c.name, [c] { return through_stdout(c.lines, false); },
                                 [c](const RunResult& r) {
                                     EXPECT_EQ(r.outcome, Outcome::out_of_input);
                                     EXPECT_EQ(r.stdout_bytes(), c.written);
                                 }});
    }
    // On the console the same bytes land at the cursor in the attribute of
    // the clear: a line end behind a line that has wrapped to the next row
    // would leave a blank row.
    table.push_back(Scenario{"stdout_console_rows",
                             [] { return through_stdout({std::string(80, 'a'), "b", two_tab_line, "c", "", "d"}); },
                             [](const RunResult& r) {
                                 const std::string blanks(80, ' ');
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, std::string(80, 'a'), normal));
                                 // The b directly below the full row shows that the wrap alone
                                 // moved the cursor on.
                                 EXPECT_TRUE(elmtest::row_shows(r, 1, 0, "b" + std::string(79, ' '), normal));
                                 // The text is 16 + 68 + 76 = 160 characters, two full rows: the
                                 // line fills row 2 and four cells of row 3, and the rest of row 3
                                 // is blank.
                                 EXPECT_TRUE(elmtest::row_shows(
                                     r, 2, 0, std::string(16, ' ') + std::string(68, 't') + std::string(76, ' '),
                                     normal));
                                 // The wrapped line ended on row 3 and its line end leads to row
                                 // 4. The empty line then takes row 5, which puts the d on row 6.
                                 EXPECT_TRUE(elmtest::row_shows(r, 4, 0, "c", normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 5, 0, blanks, normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 6, 0, "d", normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 7, 0, blanks, normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 23, 0, blanks, normal));
                                 EXPECT_TRUE(elmtest::status_row_shows(r, elmtest::normal_status()));
                                 // Output ended behind the line end of the d, at the start of row
                                 // 7, so row 0 shows that the cursor was set back after the page.
                                 EXPECT_EQ(r.cursor().row, 0);  // no match: row 0, column 0
                                 EXPECT_EQ(r.cursor().column, 0);
                             }});
    table.push_back(Scenario{"stdout_markers_show_as_characters",
                             [] { return through_stdout({bytes({0xE0, 'x', 0xE0})}); },
                             [](const RunResult& r) {
                                 // Each marker takes a cell and the attribute stays as it was,
                                 // unlike in direct mode; the blank at the end pins the length to
                                 // three cells.
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, bytes({0xE0, 'x', 0xE0, ' '}), normal));
                             }});
    table.push_back(Scenario{"stdout_mono_page_is_grey",
                             [] {
                                 elmtest::Setup setup = through_stdout({"mono"});
                                 setup.adapter = Adapter::ega_monochrome;
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, "mono ", grey));
                                 // Row 23 has no text, so its 07h comes from the clear. In direct
                                 // mode the monochrome case expects 1Fh in cleared cells.
                                 EXPECT_TRUE(elmtest::row_shows(r, 23, 0, std::string(80, ' '), grey));
                             }});
    table.push_back(Scenario{"stdout_last_short_page",
                             [] {
                                 elmtest::Setup setup = through_stdout(elmtest::numbered_lines(30));
                                 setup.input = {elmtest::extended(pc::scan::page_down)};
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, "Line 25", normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 5, 0, "Line 30", normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 6, 0, std::string(80, ' '), normal));
                                 EXPECT_EQ(r.cursor().row, 0);
                                 EXPECT_EQ(r.cursor().column, 0);
                             }});
    table.push_back(Scenario{"stdout_document_without_lines",
                             [] { return through_stdout({}); },
                             [](const RunResult& r) {
                                 EXPECT_EQ(r.outcome, Outcome::out_of_input);
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, std::string(80, ' '), normal));
                                 EXPECT_TRUE(elmtest::row_shows(r, 23, 0, std::string(80, ' '), normal));
                                 EXPECT_TRUE(elmtest::status_row_shows(r, elmtest::normal_status()));
                                 // Even with nothing written, the cursor is expected at the start
                                 // of the page.
                                 EXPECT_EQ(r.cursor().row, 0);
                                 EXPECT_EQ(r.cursor().column, 0);
                             }});
    return table;
}

// ---- Host only: next_line after a page ---------------------------------------------------

struct NextLineCase {
    const char* name;
    int lines;
    const char* tail;
    std::vector<sim::InputBatch> input;
    // Both count lines from 0. `next_line` is the index behind the last line drawn, the smaller of
    // top_line + 24 and the number of lines.
    uint16_t top_line, next_line;
};

class PageNextLine : public testing::TestWithParam<NextLineCase> {};

TEST_P(PageNextLine, CountsEveryLineDrawn) {
    const NextLineCase& c = GetParam();
    elmtest::Setup setup = page_of(elmtest::numbered_lines(c.lines));
    setup.command_tail = c.tail;
    setup.input = c.input;
    RunResult r = elmtest::run_on_host(setup);
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(r.state.has_value());
    EXPECT_EQ(r.state->top_line, c.top_line);
    EXPECT_EQ(r.state->next_line, c.next_line);
}

// On the short page `next_line` stops at 30 and does not go on to 24 + 24 = 48. The pairs with /s
// expect the same numbers as direct mode. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageNextLine,
    testing::Values(NextLineCase{"first_of_sixty", 60, "", {}, 0, 24},
                    NextLineCase{"second_of_sixty", 60, "", {elmtest::extended(pc::scan::page_down)}, 24, 48},
                    NextLineCase{"last_of_thirty", 30, "", {elmtest::extended(pc::scan::page_down)}, 24, 30},
                    NextLineCase{"exactly_one_page", 24, "", {}, 0, 24},
                    NextLineCase{"no_lines", 0, "", {}, 0, 0},
                    NextLineCase{"stdout_second_of_sixty", 60, " /s", {elmtest::extended(pc::scan::page_down)}, 24, 48},
                    NextLineCase{"stdout_last_of_thirty", 30, " /s", {elmtest::extended(pc::scan::page_down)}, 24, 30},
                    NextLineCase{"stdout_no_lines", 0, " /s", {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
