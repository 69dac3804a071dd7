// Find, repeat find and the chapter jump over the PC model: which page comes
// up, which cells are highlighted, and when the bell sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_block_init.h"
#include "harness.h"
#include "viewer_fixture.h"
#include "viewer.h"

namespace {

using namespace fixture;

// A document with `pattern_line` lines replaced, each by "\t  " and its text.
std::vector<std::string> with_lines(std::vector<std::string> lines,
                                    const std::vector<std::pair<int, std::string>>& replaced) {
    for (const auto& [index, text] : replaced) lines[index] = "\t  " + text;
    return lines;
}

struct FindCase {
    std::string name;
    std::vector<std::string> lines;
    Input input;
    int top;       // the page shown afterwards
    Cells cells;   // the highlighted cells
    uint32_t bells;
    std::string tail = "";
    sim::Adapter adapter = sim::Adapter::vga_colour;
    uint8_t attribute = colour_highlight;
};

elmtest::Scenario scenario(const FindCase& c) {
    return elmtest::Scenario{
        c.name,
        [c] {
            elmtest::Setup setup = setup_for(c.lines);
            setup.input = c.input;
            setup.command_tail = c.tail;
            setup.adapter = c.adapter;
            return setup;
        },
        [c](const elmtest::RunResult& r) {
            EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
            EXPECT_EQ(shown_top(r, c.lines), c.top);
            EXPECT_EQ(highlighted(r, c.attribute), c.cells);
            EXPECT_EQ(r.bells(), c.bells);
            EXPECT_TRUE(r.pc->cursor_hidden());
            if (c.tail.empty()) {
                EXPECT_TRUE(normal_status_row(r));
            }
        }};
}

std::vector<FindCase> find_cases() {
    const std::vector<std::string> doc = april_4();
    const Input levite = find("Levite");
    const Input at_200 = go_to_page(9) + times(8, down);
    std::vector<FindCase> cases = {
        // F2 from the first page: heading to heading, then round again
        // through the wrap-around pass. The mark 00h is byte 2 of a heading,
        // behind a TAB: screen column 9.
        {"f2_once", doc, f2, 0, run_of(4, 9, 1), 0},
        {"f2_twice", doc, times(2, f2), 120, run_of(0, 9, 1), 0},
        {"f2_three_times", doc, times(3, f2), 264, run_of(21, 9, 1), 0},
        {"f2_four_times", doc, times(4, f2), 360, run_of(8, 9, 1), 0},
        {"f2_wraps_to_the_first_heading", doc, times(5, f2), 0, run_of(4, 9, 1), 0},

        {"find_levite", doc, levite, 0, run_of(7, 51, 6), 0},
        {"find_upper_case", doc, find("LEVITE"), 0, run_of(7, 51, 6), 0},
        {"find_lower_case", doc, find("levite"), 0, run_of(7, 51, 6), 0},
        {"find_mixed_case", doc, find("THE lord"), 72, run_of(0, 26, 8), 0},
        {"find_then_repeat", doc, levite + repeat_find(), 120, run_of(13, 22, 6), 0},
        {"repeat_with_f8", doc, levite + extended(0x42), 120, run_of(13, 22, 6), 0},
        {"find_with_f7", doc, extended(0x41) + typed("Levite\r"), 0, run_of(7, 51, 6), 0},
        {"repeat_ends_the_circuit_with_the_bell", doc, levite + times(2, repeat_find()), 120, {}, 1},

        // The origin, the top line of the page on screen, is not scanned.
        {"find_skips_the_origin_line", doc, times(7, down) + levite, 120, run_of(13, 22, 6), 0},
        {"wrap_pass_stops_before_the_origin", doc, times(7, down) + levite + repeat_find(), 120, {}, 1},

        // From line 200: nothing below, the wrap-around pass finds line 7,
        // a repeat line 133, and the circuit ends at line 199.
        {"find_wraps_round", doc, at_200 + levite, 0, run_of(7, 51, 6), 0},
        {"repeat_after_the_wrap", doc, at_200 + levite + repeat_find(), 120, run_of(13, 22, 6), 0},
        {"circuit_ends_before_the_origin", doc, at_200 + levite + times(2, repeat_find()), 120, {}, 1},

        {"date_line_is_never_searched", doc, find("April"), 0, {}, 1},
        {"f3_finds_nothing", doc, f3, 0, {}, 1},
        {"f3_after_f2_shows_the_heading_line", doc, f2 + f3, 4, {}, 1},
        {"repeat_before_any_find", doc, repeat_find(), 0, {}, 1},
        {"f8_before_any_find", doc, extended(0x42), 0, {}, 1},

        // An empty prompt searches nothing and sounds nothing.
        {"find_enter_at_once", doc, key('F') + key('\r'), 0, {}, 0},
        {"find_escape_at_once", doc, key('f') + key(0x1B), 0, {}, 0},
        {"empty_find_hands_back_an_ordinary_key", doc, go_to_page(18) + key('F') + key('\r') + page_down,
         395, {}, 0},
        {"escape_after_three_characters", doc, key('F') + typed("Lev\x1B"), 0, run_of(7, 51, 3), 0},

        {"highlight_is_status_colour_under_s", doc, levite, 0, run_of(7, 51, 6), 0, " /s"},
        {"highlight_on_monochrome", doc, levite, 0, run_of(7, 51, 6), 0, "", sim::Adapter::ega_monochrome,
         monochrome_highlight},
    };

    // The twelfth character ends the prompt at once; the key after it is an
    // event of its own, which leaves the painted match alone.
    std::vector<std::string> twelve = with_lines(plain_lines(30), {{5, "abcdefghijklz"}, {9, "abcdefghijklm"}});
    cases.push_back({"twelfth_character_ends_the_prompt", twelve,
                     key('F') + typed("ABCDEFGHIJKL") + key('m'), 0, run_of(5, 10, 12), 0});

    std::vector<std::string> twice = with_lines(plain_lines(60), {{2, "a Levite and a Levite"}, {30, "the Levite"}});
    cases.push_back({"first_occurrence_of_a_line", twice, levite, 0, run_of(2, 12, 6), 0});
    cases.push_back({"repeat_skips_a_second_occurrence", twice, levite + repeat_find(), 24, run_of(6, 14, 6), 0});

    // A repeat goes on from the last match, not from the page now shown.
    std::vector<std::string> three = with_lines(plain_lines(60), {{7, "Levite"}, {10, "Levite"}, {40, "Levite"}});
    cases.push_back({"page_down_then_repeat", three, levite + page_down + repeat_find(), 0, run_of(10, 10, 6), 0});

    // Another event between clears wrap_end: the wrap-around pass that is
    // still pending then scans line 1 alone.
    std::vector<std::string> zz = with_lines(plain_lines(300), {{1, "zz"}, {5, "zz"}, {250, "zz"}});
    cases.push_back({"repeat_goes_on_round_the_circuit", zz, at_200 + find("zz") + times(2, repeat_find()), 0,
                     run_of(5, 10, 2), 0});
    cases.push_back({"repeat_after_another_event_wraps_to_line_1_only", zz,
                     at_200 + find("zz") + extended(0x49) + times(2, repeat_find()), 0, {}, 1});

    // A match on the line before the origin: the next repeat scans the
    // origin line alone, since a pass always scans its first line.
    std::vector<std::string> zq = with_lines(plain_lines(40), {{10, "zq"}, {11, "zq"}});
    cases.push_back({"wrap_finds_the_line_before_the_origin", zq, times(11, down) + find("zq"), 0,
                     run_of(10, 10, 2), 0});
    cases.push_back({"repeat_then_scans_the_origin_line", zq, times(11, down) + find("zq") + repeat_find(), 0,
                     run_of(11, 10, 2), 0});
    cases.push_back({"and_then_the_line_after_it_alone", zq,
                     times(11, down) + find("zq") + times(2, repeat_find()), 0, {}, 1});

    // A last page of one line: the first pass scans nothing, and the
    // wrap-around pass ends at the line before it.
    for (int count : {313, 289}) {
        int last = count - 1;
        Input to_last = go_to_page(count / 24 + 1);
        std::string n = std::to_string(count);
        cases.push_back({"one_line_last_page_wraps_" + n, with_lines(plain_lines(count), {{last - 1, "zq"}}),
                         to_last + find("zq"), (last - 1) / 24 * 24, run_of(23, 10, 2), 0});
        cases.push_back({"one_line_last_page_skips_its_line_" + n, with_lines(plain_lines(count), {{last, "zq"}}),
                         to_last + find("zq"), last, {}, 1});
    }

    // F2 whose origin reaches the line count starts again from 0: its scan
    // begins at line 1, and when it fails the first page comes up.
    std::vector<std::string> heading_at_1 = plain_lines(313);
    heading_at_1[1] = "\t \0Ruth   1"s;
    cases.push_back({"f2_from_origin_0_scans_line_1", heading_at_1, go_to_page(14) + f2, 0, run_of(1, 9, 1), 0});
    cases.push_back({"f2_from_origin_0_fails_to_the_first_page", plain_lines(313), go_to_page(14) + f2, 0, {}, 1});

    // Only A-Z fold; the bytes beside them in the table do not.
    cases.push_back({"capitals_match_small_letters", with_lines(plain_lines(30), {{5, "abc"}}), find("ABC"), 0,
                     run_of(5, 10, 3), 0});
    cases.push_back({"small_letters_match_capitals", with_lines(plain_lines(30), {{5, "ABC"}}), find("abc"), 0,
                     run_of(5, 10, 3), 0});
    cases.push_back({"punctuation_does_not_fold_up", with_lines(plain_lines(30), {{5, "`{|}~\x7F"}}),
                     find("@[\\]^_"), 0, {}, 1});
    cases.push_back({"punctuation_does_not_fold_down", with_lines(plain_lines(30), {{5, "@[\\]^_"}}),
                     find("`{|}~\x7F"), 0, {}, 1});
    // The line of 98 bytes after the one that ends in "a" has the length
    // byte 62h, "b": a match that ran past the line end would find "ab".
    std::vector<std::string> split = with_lines(plain_lines(30), {{5, "ends in a"}});
    split[6] = std::string(0x62, '.');
    cases.push_back({"pattern_never_runs_past_the_line_end", split, find("ab"), 0, {}, 1});

    // A TAB before the match adds seven columns, a colour marker takes one
    // away; a run past column 79 goes on at the next row.
    std::vector<std::string> marked = plain_lines(30);
    marked[6] = "\x09\xE0" "abc";
    cases.push_back({"tab_and_marker_before_the_match", marked, find("abc"), 0, run_of(6, 8, 3), 0});
    std::vector<std::string> long_line = plain_lines(30);
    long_line[8] = std::string(78, '.') + "wxyz";
    cases.push_back({"highlight_runs_on_past_column_79", long_line, find("wxyz"), 0, run_of(8, 78, 4), 0});

    // In pause mode no key is a command: each one shows the next page.
    const std::pair<const char*, Input> command_keys[] = {
        {"f", key('f')}, {"r", key('R')}, {"f1", extended(0x3B)}, {"f2", f2}, {"f3", f3},
        {"f7", extended(0x41)}, {"f8", extended(0x42)}, {"alt_f", extended(0x21)}, {"alt_h", extended(0x23)},
    };
    for (const auto& [name, input] : command_keys) {
        cases.push_back({std::string("pause_mode_pages_on_") + name, plain_lines(60), input, 24, {}, 0, " /p"});
    }
    return cases;
}

}  // namespace

ELM_SCENARIOS(find_and_chapter_jump) {
    std::vector<elmtest::Scenario> table;
    for (const FindCase& c : find_cases()) table.push_back(scenario(c));
    return table;
}

// ---- The find prompt while it is open ---------------------------------------------

// The prompt covers columns 34 to 53 of the status row and keeps the status
// attribute there; the echo starts right after the colon, and the cursor
// shows in the shape found at start-up.
ELM_SCENARIOS(open_find_prompt) {
    struct OpenCase {
        std::string name;
        Input input;
        std::string echo;  // columns 40 on
    };
    const OpenCase cases[] = {
        {"find_prompt_open_and_empty", key('F'), ""},
        {"find_prompt_echoes_after_the_colon", key('f') + typed("Lev"), "Lev"},
        {"f7_prompt_backspace_steps_back", extended(0x41) + typed("ab\b"), "a"},
    };
    std::vector<elmtest::Scenario> table;
    for (const OpenCase& c : cases) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(april_4());
                             setup.input = c.input;
                             setup.cursor_shape = sim::CursorShape{0x06, 0x07};
                             return setup;
                         },
                         [c](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             const std::string status = elmtest::normal_status();
                             std::string prompt = " Find:" + c.echo;
                             prompt += std::string(20 - prompt.size(), ' ');
                             const std::string want = status.substr(0, 34) + prompt + status.substr(54);
                             const uint8_t status_attr = elmtest::initial_block().display.status_attr;
                             for (int column = 0; column < 79; ++column) {
                                 EXPECT_EQ(r.cell(24, column).character, static_cast<uint8_t>(want[column]))
                                     << "column " << column;
                                 EXPECT_EQ(r.cell(24, column).attribute, status_attr) << "column " << column;
                             }
                             EXPECT_EQ(r.cursor().row, 24);
                             EXPECT_EQ(r.cursor().column, 40 + static_cast<int>(c.echo.size()));
                             EXPECT_FALSE(r.pc->cursor_hidden());
                             EXPECT_EQ(r.cursor().start_line, 0x06);
                             EXPECT_EQ(r.cursor().end_line, 0x07);
                             EXPECT_EQ(shown_top(r, april_4()), 0);
                         }});
    }
    return table;
}

namespace {

// ---- What the searches leave in the state block (host only) -----------------

elmtest::RunResult run_april_4(const Input& input) {
    elmtest::Setup setup = setup_for(april_4());
    setup.input = input;
    return elmtest::run_on_host(setup);
}

TEST(FindFixture, PatternsStandWhereTheExamplesHaveThem) {
    std::vector<std::string> lines = april_4();
    EXPECT_EQ(lines[7].find("Levite"), 44u);
    EXPECT_EQ(lines[133].find("Levite"), 15u);
    EXPECT_EQ(lines[72].find("the LORD"), 19u);
    for (int line : heading_lines) EXPECT_EQ(lines[line].find('\0'), 2u);
}

TEST(ChapterJump, EachHeadingMatchesAtItsMarkByte) {
    const int expected_rows[] = {4, 0, 21, 8, 4};
    const int expected_lines[] = {4, 120, 285, 368, 4};
    for (int presses = 1; presses <= 5; ++presses) {
        SCOPED_TRACE(presses);
        elmtest::RunResult r = run_april_4(times(presses, f2));
        EXPECT_EQ(r.state->search.search_line, expected_lines[presses - 1]);
        EXPECT_EQ(r.state->search.match_row, expected_rows[presses - 1]);
        EXPECT_EQ(r.state->search.match_col, 2);
        EXPECT_EQ(r.state->search.match_screen_col, 9);
        EXPECT_EQ(r.state->search.marker_search, 0);
        EXPECT_EQ(r.state->search.find_field.typed_length, 1);
        EXPECT_EQ(r.state->search.find_field.chars[0], 0x00);
    }
}

TEST(ChapterJump, FailedF2FromOrigin0GivesTheFirstPage) {
    elmtest::Setup setup = setup_for(plain_lines(313));
    setup.input = go_to_page(14) + f2;
    elmtest::RunResult r = elmtest::run_on_host(setup);
    EXPECT_EQ(r.state->top_line, 0);
    EXPECT_EQ(r.state->search.marker_search, 0);
    EXPECT_EQ(r.state->search.highlight_on, 0);
}

TEST(Find, MatchRecordsItsByteAndScreenColumn) {
    elmtest::RunResult r = run_april_4(find("Levite"));
    EXPECT_EQ(r.state->search.match_col, 44);
    EXPECT_EQ(r.state->search.match_screen_col, 51);
    EXPECT_EQ(r.state->search.match_row, 7);
    EXPECT_EQ(r.cursor().row, 7);
    EXPECT_EQ(r.cursor().column, 44);

    r = run_april_4(find("Levite") + repeat_find());
    EXPECT_EQ(r.state->search.match_col, 15);
    EXPECT_EQ(r.state->search.match_screen_col, 22);
    EXPECT_EQ(r.state->search.search_line, 133);
}

TEST(Find, PatternIsKeptFoldedAtFullLength) {
    elmtest::RunResult r = run_april_4(find("THE lord"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.state->search.find_field.chars), r.state->search.find_field.typed_length),
              "the lord");

    r = run_april_4(key('F') + typed("ABCDEFGHIJKLMN"));
    EXPECT_EQ(r.state->search.find_field.typed_length, 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.state->search.find_field.chars), 12), "abcdefghijkl");
}

TEST(Find, WrapPassFromOrigin0StaysPendingUntilItRuns) {
    // A match in the first pass from line 200 leaves the wrap-around pass
    // pending; a new find from the first page keeps that flag, and its
    // failure runs the wrap-around pass, which scans line 1 alone.
    std::vector<std::string> lines = plain_lines(300);
    lines[250] = "\t  zz";
    elmtest::Setup setup = setup_for(lines);
    setup.input = go_to_page(9) + times(8, down) + find("zz") + home;
    elmtest::RunResult r = elmtest::run_on_host(setup);
    EXPECT_EQ(r.state->search.wrap_pending, 1);

    setup.input = setup.input + find("nowhere");
    r = elmtest::run_on_host(setup);
    EXPECT_EQ(r.bells(), 1u);
    EXPECT_EQ(r.state->search.wrap_pending, 0);
    EXPECT_EQ(r.state->search.search_line, 0);
    EXPECT_EQ(r.state->search.search_end, 0);
}

// ---- The key table, called directly --------------------------------------------

struct KeyCase {
    KeyCode key;
    KeyCode handed_back;
    bool search;
};

TEST(CommandKeys, KeysWithoutACommandComeBackWithSmallLettersFolded) {
    const KeyCase cases[] = {
        {0x0761, 0x0741, false},  // a
        {0x077A, 0x075A, false},  // z
        {0x0741, 0x0741, false},
        {0x2062, 0x2042, false},  // another non-zero high byte
        {0x077B, 0x077B, false},  // { lies past z
        {0x0760, 0x0760, false},  // ` lies before a
        {0x07E1, 0x07E1, false},
        {0x0061, 0x0061, false},  // extended: not a letter
        {0x0051, 0x0051, false},  // PgDn
        {0x0772, 0x0752, true},   // r
        {0x0752, 0x0752, true},
        {0x0042, 0x0042, true},   // F8
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        state = initial_data_block(10, 4);
        CommandResult result = handle_command_key(c.key);
        EXPECT_EQ(result.key, c.handed_back);
        EXPECT_EQ(result.action == CommandAction::search, c.search);
        if (!c.search) {
            EXPECT_EQ(result.action, CommandAction::act_on_key);
        }
    }
}

bool exit_requested;
void one_event() { exit_requested = handle_event(); }

// In pause mode no key reaches the commands: F, R, F8, F2 and Alt-F open no
// prompt and start no search, and each shows the next page.
TEST(CommandKeys, NoKeyIsACommandInPauseMode) {
    const Input inputs[] = {key('f'), key('r'), extended(pc::scan::f8), extended(pc::scan::f2),
                            extended(pc::scan::alt_f)};
    for (const Input& input : inputs) {
        elmtest::Setup setup = setup_for(plain_lines(100));
        setup.input = input;
        setup.tweak_state = [](DataBlock& s) {
            s.pause_mode = 1;
            s.direct_video = 0;
            s.next_line = 24;
        };
        elmtest::HostSession session(setup);
        ASSERT_TRUE(session.run(&one_event));
        elmtest::RunResult result = session.result();
        const DataBlock& s = *result.state;
        EXPECT_FALSE(exit_requested);
        EXPECT_EQ(s.next_line, 24);
        EXPECT_EQ(s.redraw, 1);
        EXPECT_EQ(s.search.find_field.typed_length, 0);
        EXPECT_EQ(s.search.marker_search, 0);
        EXPECT_EQ(s.keep_position, 0);
        EXPECT_EQ(session.pc().stdout_bytes(), "");
    }
}

}  // namespace
