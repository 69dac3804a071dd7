// The event source, the dispatch of one event and the navigation targets:
// which page each key or mouse action brings up, in what order the mouse is
// asked, and how pause mode pages and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "document_check.h"
#include "harness.h"
#include "tool_io.h"
#include "viewer_fixture.h"
#include "viewer.h"

namespace {

using namespace fixture;

// Drives the viewer with scripted keys and mouse actions and compares the page, cursor and state
// that result. Scenario tables pair a setup with a check and judge whole runs; other tests call
// wait_event, handle_event or the target functions directly, to see event codes, flags and line
// numbers. Paging rests on two numbers in the shared state: top_line, and next_line, the line
// behind the page shown. The documents returned here are static, so the references stay good for
// checks that run after a table is built.
const std::vector<std::string>& document_of(int line_count) {
    static const std::vector<std::string> lines_49 = numbered(49);
    static const std::vector<std::string> lines_10 = numbered(10);
    static const std::vector<std::string> none;
    switch (line_count) {
        case 419: return lines_419();
        case 49: return lines_49;
        case 10: return lines_10;
        default: return none;
    }
}

// ---- Paging and scrolling, seen on the screen --------------------------------------

struct PagingCase {
    std::string name;
    int line_count;
    Input input;
    int top;  // the page on screen afterwards
    bool mouse = false;
};

// The page at top 100: four pages down, then four lines.
const Input at_top_100 = times(4, page_down) + times(4, down);

// PgDn goes to next_line, PgUp to next_line - 48, Down to next_line - 23 and Up to top_line - 1.
// On the last page next_line is 419, past the end, so PgDn stays. A key without meaning lowers
// next_line by 24 and draws nothing: at top 100 it falls from 124 to 100, so PgDn then shows 100
// again, Down 77 and PgUp 52, while Up still gives 99. On the one-line page of 49 lines Down gives
// 49 - 23 = 26.
std::vector<PagingCase> paging_cases() {
    return {
        {"page_down_once", 419, page_down, 24},
        {"page_down_to_the_last_page", 419, times(17, page_down), 408},
        {"page_down_on_the_last_page_stays", 419, times(18, page_down), 408},
        {"page_up_on_the_first_page", 419, page_up, 0},
        {"up_at_the_top", 419, up, 0},
        {"home_after_paging", 419, times(3, page_down) + home, 0},
        {"end_shows_the_last_24_lines", 419, end, 395},
        {"down_on_the_last_page", 419, times(17, page_down) + down, 396},
        {"page_up_on_the_last_page", 419, times(17, page_down) + page_up, 371},
        {"down_after_end", 419, end + down, 396},
        {"down_twice_after_end_stays", 419, end + down + down, 396},
        {"up_after_end", 419, end + up, 394},
        {"four_lines_down_from_page_5", 419, at_top_100, 100},
        {"page_down_after_a_key_without_meaning", 419, at_top_100 + f9 + page_down, 100},
        {"down_after_a_key_without_meaning", 419, at_top_100 + f9 + down, 77},
        {"page_up_after_a_key_without_meaning", 419, at_top_100 + f9 + page_up, 52},
        {"up_after_a_key_without_meaning", 419, at_top_100 + f9 + up, 99},
        {"end_of_49_lines", 49, end, 25},
        {"page_up_from_end_of_49_lines", 49, end + page_up, 1},
        {"page_down_to_the_one_line_page_of_49", 49, times(2, page_down), 48},
        {"page_down_on_the_one_line_page_of_49", 49, times(3, page_down), 48},
        {"down_on_the_one_line_page_of_49", 49, times(2, page_down) + down, 26},
        {"end_of_a_short_document", 10, end, 0},
        {"page_down_in_a_short_document", 10, page_down, 0},
        // The mouse: a released left press pages down, a held one and upward
        // motion go up a line, downward motion goes down a line.
        {"left_press_released_pages_down", 419, left_press(false), 24, true},
        {"left_press_held_goes_up", 419, page_down + left_press(true), 23, true},
        {"motion_of_11_down", 419, motion(11), 1, true},
        {"motion_of_11_up", 419, page_down + motion(-11), 23, true},
        {"motion_of_10_is_dropped", 419, motion(10) + motion(10) + motion(-10), 0, true},
        // A failed F3 from the one-line last page of 49 lines starts again
        // from origin 0 and hands back FFFFh, which stands for line 0.
        {"failed_marker_search_from_the_last_line_shows_the_first_page", 49,
         times(2, page_down) + extended(pc::scan::f3), 0},
    };
}

ELM_SCENARIOS(paging) {
    std::vector<elmtest::Scenario> table;
    // The loop runs over a temporary vector, so the lambdas copy the case; a reference would
    // dangle by the time the scenario runs.
    for (const PagingCase& c : paging_cases()) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(document_of(c.line_count), c.input);
                             setup.mouse_installed = c.mouse;
                             return setup;
                         },
                         [c](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             EXPECT_TRUE(page_is(r, document_of(c.line_count), c.top));
                             EXPECT_TRUE(normal_status_row(r));
                             EXPECT_TRUE(r.pc->cursor_hidden());
                         }});
    }
    return table;
}

// ---- The reading of April 4 from the first page to the last and back -------------

// The committed document of ELM04, split into its stored lines.
const std::vector<std::string>& april_4_lines() {
    // Read at the first call and kept for the later ones. The path starts from the folder of this
    // source, taken from __FILE__, and not from a folder the test is told about.
    static const std::vector<std::string> lines = [] {
        std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "../../documents/ELM04.DOC";
        return elm_tools::stored_lines(elm_tools::read_file(file)).value();
    }();
    return lines;
}

ELM_SCENARIOS(whole_document) {
    // PgUp from the last page (top 408, 11 lines) goes to 419 - 48 = 371 and
    // then back by whole pages; the top of the document stops it.
    std::vector<int> back = {371};
    while (back.back() > 0) back.push_back(back.back() >= 24 ? back.back() - 24 : 0);
    // The list runs 371, 347 and so on down to 11, then 0. The extra 0 is one more PgUp at the
    // top, which has to stay there.
    back.push_back(0);

    std::vector<elmtest::Scenario> table;
    auto add = [&](const std::string& name, const Input& input, int top) {
        table.push_back({name, [input] { return setup_for(april_4_lines(), input); },
                         [top](const elmtest::RunResult& r) {
                             // The tops in the table are worked out for 419 lines, so a document
                             // of another length stops the check here, before the page is
                             // compared.
                             ASSERT_EQ(april_4_lines().size(), 419u);
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             EXPECT_TRUE(page_is(r, april_4_lines(), top));
                             EXPECT_TRUE(normal_status_row(r));
                         }});
    };
    // Page 17 starts at 17 * 24 = 408 and is the last. An eighteenth PgDn aims at 419, which is
    // past the last line, so 408 stays.
    for (int page = 0; page <= 18; ++page) {
        add("april_4_forward_" + std::to_string(page), times(page, page_down), page < 18 ? page * 24 : 408);
    }
    for (size_t step = 0; step < back.size(); ++step) {
        add("april_4_back_" + std::to_string(step + 1),
            times(17, page_down) + times(static_cast<int>(step + 1), page_up), back[step]);
    }
    return table;
}

// ---- Pause mode ----------------------------------------------------------------------

struct PauseCase {
    std::string name;
    int line_count;
    Input input;
    int top;        // the page on screen, or -1 when the run ends
    int end_row;    // where the cursor stands after the end
    int end_column;
};

// In pause mode an event's own meaning is dropped unless it leaves: PgUp, Home, a digit or mouse
// motion all go one page on. 49 lines give the tops 0, 24 and 48, so the third event ends the run,
// and an empty document ends at the first. The cursor tells the two ways out apart: row 0, column
// 0 after the last page, row 24, column 34 after Esc or the right button.
std::vector<PauseCase> pause_cases() {
    Input two_pages = key('x') + key('x');
    return {
        {"pause_first_page", 49, {}, 0, 0, 0},
        {"pause_pages_on_a_letter", 49, key('x'), 24, 0, 0},
        {"pause_pages_on_f1", 49, f1, 24, 0, 0},
        {"pause_pages_on_page_up", 49, page_down + page_up, 48, 0, 0},
        {"pause_pages_on_home", 49, home, 24, 0, 0},
        {"pause_pages_on_a_digit", 49, key('5'), 24, 0, 0},
        {"pause_pages_on_a_left_press", 49, left_press(), 24, 0, 0},
        {"pause_pages_on_motion", 49, motion(-20), 24, 0, 0},
        {"pause_shows_the_last_page", 49, two_pages, 48, 0, 0},
        {"pause_ends_after_the_last_page", 49, two_pages + key('x'), -1, 0, 0},
        {"pause_ends_after_the_last_page_on_motion", 49, two_pages + motion(30), -1, 0, 0},
        {"pause_ends_on_the_first_event_when_empty", 0, extended(pc::scan::page_down), -1, 0, 0},
        {"pause_escape_on_the_first_page", 49, esc, -1, 24, 34},
        {"pause_right_button_on_the_second_page", 49, key('x') + right_press(), -1, 24, 34},
        {"pause_escape_on_the_last_page", 49, two_pages + esc, -1, 24, 34},
    };
}

ELM_SCENARIOS(pause_mode) {
    std::vector<elmtest::Scenario> table;
    for (const PauseCase& c : pause_cases()) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(document_of(c.line_count), c.input, " /p");
                             setup.mouse_installed = true;
                             return setup;
                         },
                         [c](const elmtest::RunResult& r) {
                             // A case with a page must still be waiting for input, with the pause
                             // text in the status row; -1 means that the run has to have ended
                             // before this check.
                             if (c.top >= 0) {
                                 EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                                 EXPECT_TRUE(page_is(r, document_of(c.line_count), c.top, ' '));
                                 EXPECT_TRUE(status_row_is(r, initial_block().pause_status_text));
                                 return;
                             }
                             EXPECT_TRUE(left_cleanly(r));
                             EXPECT_EQ(r.cursor().row, c.end_row);
                             EXPECT_EQ(r.cursor().column, c.end_column);
                         }});
    }
    return table;
}

// Under /p every page goes through standard output, one after the other, and
// the run ends once the last one has been shown.
TEST(PauseMode, EveryPageGoesThroughStandardOutputOnce) {
    const std::vector<std::string>& lines = document_of(49);
    // Three events are enough: two bring up the pages at 24 and 48 and the third ends the run. The
    // other two batches stay unread, which shows that nothing is read after the end.
    elmtest::Setup setup = setup_for(lines, times(5, key('x')), " /p");
    setup.stdout_is_console = false;
    elmtest::RunResult r = elmtest::run_on_host(setup);
    ASSERT_TRUE(left_cleanly(r));
    std::string expected;
    // The 49 lines follow one another with CR LF and nothing else, so a repeated page, a filler
    // row or status text in the output would break the match.
    for (const std::string& line : lines) expected += line + "\r\n";
    EXPECT_EQ(r.stdout_bytes(), expected);
    EXPECT_EQ(r.pc->keys_left(), 0u);
    EXPECT_EQ(r.pc->batches_left(), 2u);
}

// ---- Esc, whatever the high byte -----------------------------------------------------

struct ExitCase {
    std::string name;
    Input input;
    bool mouse = false;
};

// The ways out have to end alike, whatever was on screen. An extended key with scan code 1Bh
// arrives as 001Bh, the same code that the right button gives, so it leaves too.
ELM_SCENARIOS(leaving) {
    std::vector<ExitCase> cases = {
        {"escape_key_leaves", esc},
        {"escape_after_paging_leaves", times(3, page_down) + esc},
        {"right_button_leaves", right_press(), true},
        {"extended_scan_code_1b_leaves", extended(keys::escape)},
    };
    std::vector<elmtest::Scenario> table;
    for (const ExitCase& c : cases) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(document_of(419), c.input);
                             setup.mouse_installed = c.mouse;
                             setup.cursor_shape = sim::CursorShape{0x06, 0x07};
                             return setup;
                         },
                         [](const elmtest::RunResult& r) {
                             EXPECT_TRUE(left_cleanly(r));
                             EXPECT_EQ(r.cursor().row, 24);
                             EXPECT_EQ(r.cursor().column, 34);
                             EXPECT_EQ(r.cursor().start_line, 0x06);
                             EXPECT_EQ(r.cursor().end_line, 0x07);
                             EXPECT_EQ(r.pc->border_colour(), 0);
                         }});
    }
    return table;
}

// ---- The mouse: what wait_event gives, in what order -------------------------------

std::vector<KeyCode> collected;

// The loop has no end of its own: the host stops it when the input runs out, which is why run
// gives false for it. detect_mouse comes first, as wait_event asks the mouse only once a driver
// was found. The codes go to a variable outside because the function handed to run has no
// arguments and no result.
void collect_events() {
    detect_mouse();
    for (;;) collected.push_back(wait_event());
}

struct EventOrderCase {
    const char* name;
    Input input;
    std::vector<KeyCode> codes;
};

void PrintTo(const EventOrderCase& c, std::ostream* out) { *out << c.name; }

class WaitEvent : public ::testing::TestWithParam<EventOrderCase> {};

TEST_P(WaitEvent, GivesTheCodesInOrder) {
    elmtest::Setup setup;
    setup.mouse_installed = true;
    setup.input = GetParam().input;
    elmtest::HostSession session(setup);
    // The list outlives a test, so the codes of the case before have to go first.
    collected.clear();
    EXPECT_FALSE(session.run(&collect_events));
    EXPECT_EQ(session.pc().outcome(), sim::Outcome::out_of_input);
    EXPECT_EQ(collected, GetParam().codes);
}

// Puts keys, presses and motion into one batch, so that they are all waiting at the same time;
// only then does the order in which wait_event asks for them show. Inputs joined with + arrive one
// after another.
sim::InputBatch batch(const std::string& keys, std::vector<sim::MousePress> presses, int16_t motion = 0) {
    sim::InputBatch b;
    b.keys = keys;
    b.presses = std::move(presses);
    b.motion = motion;
    return b;
}

constexpr sim::MousePress left_released{0, 1, false};
constexpr sim::MousePress left_held{0, 1, true};
constexpr sim::MousePress right{1, 1, false};

// An ordinary key carries 07h in the high byte, so a is 0761h; extended keys and mouse actions
// have 00h there, as in 0051h for PgDn. Each call gives one event, asked for in the order key,
// left press, right press, motion. Motion counts only above 10 either way, and each read starts
// the count again: 6 and then 6 gives nothing, although the sum is 12.
INSTANTIATE_TEST_SUITE_P(
    Mouse, WaitEvent,
    ::testing::Values(
        EventOrderCase{"ordinary_character", key('a'), {0x0761}},
        EventOrderCase{"extended_key", extended(0x51), {0x0051}},
        EventOrderCase{"left_released_is_page_down", left_press(false), {0x0051}},
        EventOrderCase{"left_held_is_up", left_press(true), {0x0048}},
        EventOrderCase{"right_is_escape", right_press(), {0x001B}},
        EventOrderCase{"left_before_right", {batch("", {right, left_released})}, {0x0051, 0x001B}},
        EventOrderCase{"presses_before_motion", {batch("", {right, left_released}, 30)}, {0x0051, 0x001B, 0x0050}},
        EventOrderCase{"key_before_press", {batch("x", {left_released})}, {0x0778, 0x0051}},
        EventOrderCase{"keys_one_per_call_before_press", {batch("xy", {right})}, {0x0778, 0x0779, 0x001B}},
        EventOrderCase{"three_presses_give_one_event", {elmtest::mouse_press(0, 3)}, {0x0051}},
        EventOrderCase{"motion_of_10_down_is_dropped", motion(10) + key('x'), {0x0778}},
        EventOrderCase{"motion_of_10_up_is_dropped", motion(-10) + key('x'), {0x0778}},
        EventOrderCase{"motion_of_11_down", motion(11), {0x0050}},
        EventOrderCase{"motion_of_11_up", motion(-11), {0x0048}},
        EventOrderCase{"motion_counts_only_since_the_last_read", motion(6) + motion(6) + key('x'), {0x0778}},
        // Motion that piles up while a press is reported is read at the next call.
        EventOrderCase{"motion_waits_behind_a_press", {batch("", {left_held}, -11)}, {0x0048, 0x0048}}),
    [](const ::testing::TestParamInfo<EventOrderCase>& info) { return std::string(info.param.name); });

// The page and find prompts read the keyboard alone, so a right press made
// while one is open waits in the driver and ends the run at the next event
// wait, with the cursor shape found at start-up although the prompt showed
// the cursor. A key still waiting behind the prompt's input comes first.
struct PromptPressCase {
    const char* name;
    Input input;
};

// The x in the second row lies behind the prompt's Enter. It has to be read before the waiting
// right press, and the check of keys_left sees that: an exit straight after the prompt would leave
// it unread.
ELM_SCENARIOS(press_during_a_prompt) {
    const PromptPressCase cases[] = {
        {"right_press_during_the_page_prompt", key('1') + right_press() + typed("2\r")},
        {"right_press_during_the_page_prompt_after_a_key", key('1') + right_press() + typed("2\rx")},
        {"right_press_during_the_find_prompt", key('F') + right_press() + typed("Line 30 \r")},
        {"right_press_during_an_empty_find_prompt", key('F') + right_press() + typed("\r")},
    };
    std::vector<elmtest::Scenario> table;
    for (const PromptPressCase& c : cases) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(lines_419(), c.input);
                             setup.mouse_installed = true;
                             setup.cursor_shape = sim::CursorShape{0x05, 0x09};
                             return setup;
                         },
                         [](const elmtest::RunResult& r) {
                             EXPECT_TRUE(left_cleanly(r));
                             EXPECT_EQ(r.pc->keys_left(), 0u);
                             EXPECT_EQ(r.cursor().row, 24);
                             EXPECT_EQ(r.cursor().column, 34);
                             EXPECT_EQ(r.cursor().start_line, 0x05);
                             EXPECT_EQ(r.cursor().end_line, 0x09);
                         }});
    }
    return table;
}

// A left press counted beside the right one during the prompt is read first:
// the page moves on before the run ends.
TEST(PressDuringAPrompt, ALeftPressComesBeforeTheRightOne) {
    // The prompt's 2 shows page 2 at top 24, the left press moves on to 48, and the right press
    // then ends the run. The batch lists the right press first, so the order comes from the
    // reading and not from the list.
    Input input = key('1') + Input{batch("", {right, left_released})} + typed("2\r");
    elmtest::Setup setup = setup_for(lines_419(), input);
    setup.mouse_installed = true;
    elmtest::RunResult r = elmtest::run_on_host(setup);
    EXPECT_TRUE(left_cleanly(r));
    ASSERT_TRUE(r.state.has_value());
    EXPECT_EQ(r.state->top_line, 48);
}

// Function 00h looks for the driver, 05h reads presses and 0Bh reads motion. After the single 00h
// call finds none, has_mouse stays 0 and keeps wait_event from the other two.
TEST(DetectMouse, WithoutADriverTheMouseIsNeverAskedAgain) {
    elmtest::Setup setup;
    setup.mouse_installed = false;
    setup.input = key('x');
    elmtest::HostSession session(setup);
    collected.clear();
    session.run(&collect_events);
    EXPECT_EQ(collected, std::vector<KeyCode>{0x0778});
    EXPECT_EQ(session.result().state->has_mouse, 0);
    EXPECT_EQ(session.pc().mouse_calls(0x00), 1u);
    EXPECT_EQ(session.pc().mouse_calls(0x05), 0u);
    EXPECT_EQ(session.pc().mouse_calls(0x0B), 0u);
}

// detect_mouse returns, so run gives true here. Its one 0Bh call reads the motion counter, which
// sets it back, and drops the result; otherwise movement made before the start would count as the
// first event.
TEST(DetectMouse, MotionBeforeTheStartIsDiscarded) {
    elmtest::Setup setup;
    setup.mouse_installed = true;
    elmtest::HostSession session(setup);
    ASSERT_TRUE(session.run(&detect_mouse));
    EXPECT_EQ(session.result().state->has_mouse, 1);
    EXPECT_EQ(session.pc().mouse_calls(0x0B), 1u);
}

// ---- One event, its effect on the state ----------------------------------------------

bool exit_requested;
void one_event() { exit_requested = handle_event(); }

struct DispatchCase {
    const char* name;
    Input input;
    uint8_t keep_before;
    bool exits;
    uint8_t redraw;
    uint8_t keep_after;
    uint16_t next_line;  // with top_line 100 and next_line 124 before
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

class HandleEvent : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(HandleEvent, SetsRedrawKeepPositionAndTheWantedTop) {
    const DispatchCase& c = GetParam();
    elmtest::Setup setup = setup_for(document_of(419), c.input);
    setup.mouse_installed = true;
    // The search fields get values other than zero so that their clearing shows, and redraw starts
    // at 0 so that a 1 comes from the event itself. has_mouse is set by hand because one_event
    // does not go through detect_mouse.
    setup.tweak_state = [&c](DataBlock& s) {
        s.has_mouse = 1;
        s.top_line = 100;
        s.next_line = 124;
        s.keep_position = c.keep_before;
        s.redraw = 0;
        s.search.match_row = 3;
        s.search.match_col = 9;
        s.search.wrap_end = 50;
        s.search.highlight_on = 1;
    };
    elmtest::HostSession session(setup);
    // The event must return on the input given. One that opened a prompt would wait for more keys,
    // run dry and stop the test here.
    ASSERT_TRUE(session.run(&one_event));
    elmtest::RunResult result = session.result();
    const DataBlock& s = *result.state;
    EXPECT_EQ(exit_requested, c.exits);
    EXPECT_EQ(s.redraw, c.redraw);
    EXPECT_EQ(s.keep_position, c.keep_after);
    EXPECT_EQ(s.next_line, c.next_line);
    // Every event that is no search forgets the match.
    EXPECT_EQ(s.search.match_row, 0);
    EXPECT_EQ(s.search.match_col, 0);
    EXPECT_EQ(s.search.wrap_end, 0);
    EXPECT_EQ(s.search.highlight_on, 0);
}

// PgDn aims at the 124 already in next_line, PgUp at 124 - 48 = 76, Down at 124 - 23 = 101 and Up
// at 100 - 1 = 99. A key without meaning takes 24 off next_line, asks for a redraw only if
// keep_position was 1, and clears that flag. Movement asks for a redraw either way and leaves the
// flag alone. Esc ends with redraw at 1 and next_line untouched.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, HandleEvent,
    ::testing::Values(
        DispatchCase{"escape", esc, 0, true, 1, 0, 124},
        DispatchCase{"right_button", right_press(), 1, true, 1, 1, 124},
        DispatchCase{"extended_1b", extended(keys::escape), 0, true, 1, 0, 124},
        DispatchCase{"key_without_meaning", f9, 0, false, 0, 0, 100},
        DispatchCase{"key_without_meaning_after_a_prompt", f9, 1, false, 1, 0, 100},
        DispatchCase{"letter", key('x'), 0, false, 0, 0, 100},
        DispatchCase{"high_letter", key(0xE9), 0, false, 0, 0, 100},
        DispatchCase{"letter_after_a_prompt", key('x'), 1, false, 1, 0, 100},
        DispatchCase{"digit_after_a_prompt", key('5'), 1, false, 1, 0, 100},
        DispatchCase{"page_down", page_down, 0, false, 1, 0, 124},
        DispatchCase{"page_down_keeps_the_prompt_flag", page_down, 1, false, 1, 1, 124},
        DispatchCase{"page_up", page_up, 0, false, 1, 0, 76},
        DispatchCase{"up", up, 0, false, 1, 0, 99},
        DispatchCase{"down", down, 1, false, 1, 1, 101},
        DispatchCase{"home", home, 1, false, 1, 1, 0},
        DispatchCase{"end", end, 0, false, 1, 0, 395},
        DispatchCase{"left_press", left_press(), 1, false, 1, 1, 124},
        DispatchCase{"motion_down", motion(40), 0, false, 1, 0, 101}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

struct EmptyCase {
    const char* name;
    Input input;
};

void PrintTo(const EmptyCase& c, std::ostream* out) { *out << c.name; }

class EmptyDocument : public ::testing::TestWithParam<EmptyCase> {};

// The key comes three times, so a wrong target or next_line from one step would carry over into
// the next. With no lines PgUp aims at 0 - 48 and Down at 0 - 23; both have to be held at 0.
TEST_P(EmptyDocument, EveryNavigationKeyGivesTopZero) {
    elmtest::Setup setup = setup_for({}, times(3, GetParam().input));
    elmtest::RunResult r = elmtest::run_on_host(setup);
    EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
    EXPECT_EQ(r.state->top_line, 0);
    EXPECT_EQ(r.state->next_line, 0);
    EXPECT_TRUE(page_is(r, {}, 0));
}

INSTANTIATE_TEST_SUITE_P(Navigation, EmptyDocument,
                         ::testing::Values(EmptyCase{"page_down", page_down}, EmptyCase{"page_up", page_up},
                                           EmptyCase{"up", up}, EmptyCase{"down", down},
                                           EmptyCase{"home", home}, EmptyCase{"end", end}),
                         [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

// ---- The targets in 16-bit arithmetic ------------------------------------------------

struct TargetCase {
    uint16_t line_count, top_line, next_line;
    uint16_t page_down, page_up, up, down;
};

class Targets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Targets, AreKeptInsideTheDocument) {
    const TargetCase& c = GetParam();
    state = initial_data_block(c.line_count, 4);
    state.top_line = c.top_line;
    state.next_line = c.next_line;
    // The four functions are asked in turn on one state, so each has to return its target and
    // leave top_line and next_line alone.
    EXPECT_EQ(next_page_top(), c.page_down);
    EXPECT_EQ(previous_page_top(), c.page_up);
    EXPECT_EQ(line_up_top(), c.up);
    EXPECT_EQ(line_down_top(), c.down);
}

// With 32767 lines the targets stay just inside 16 signed bits: 32767 - 48 = 32719 for PgUp and
// 32767 - 23 = 32744 for Down. In the last row next_line is 0 while the top is 24: PgUp gives -48
// and Down -23, both raised to 0, and Up goes by top_line and gives 23.
INSTANTIATE_TEST_SUITE_P(
    Navigation, Targets,
    ::testing::Values(
        TargetCase{419, 0, 24, 24, 0, 0, 1},
        TargetCase{419, 408, 419, 408, 371, 407, 396},
        TargetCase{419, 395, 419, 395, 371, 394, 396},
        TargetCase{419, 100, 100, 100, 52, 99, 77},
        TargetCase{49, 25, 49, 25, 1, 24, 26},
        TargetCase{0, 0, 0, 0, 0, 0, 0},
        // The largest document that the signed comparison allows.
        TargetCase{32767, 32743, 32767, 32743, 32719, 32742, 32744},
        // A next_line left low by two ordinary keys: PgUp and Down clamp at 0.
        TargetCase{419, 24, 0, 0, 0, 23, 0}));

// A target below 0 becomes 0, one inside the document passes, and one at or past line_count gives
// the current top, here 200. Taken as unsigned, -1 would be 65535, past the end, and give 200
// instead of 0.
TEST(ClampTopLine, ComparesAsSigned16Bit) {
    state = initial_data_block(419, 4);
    state.top_line = 200;
    EXPECT_EQ(clamp_top_line(0), 0);
    EXPECT_EQ(clamp_top_line(418), 418);
    EXPECT_EQ(clamp_top_line(419), 200);
    EXPECT_EQ(clamp_top_line(-1), 0);
    EXPECT_EQ(clamp_top_line(-32768), 0);
    EXPECT_EQ(clamp_top_line(32767), 200);
}

}  // namespace
