// The counted input field and the page jump: which page each way through
// the prompt brings up, what the prompt looks like while it is open, and
// which bytes a field takes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "viewer_fixture.h"
#include "viewer.h"

namespace {

using namespace fixture;

// An extended key as the keyboard gives it: 00h, then the scan code.
std::string extended_bytes(uint8_t scan_code) { return std::string(1, '\0') + static_cast<char>(scan_code); }

// Every case starts on page 3 (top 48), so that "the same page" is told
// apart from the first one.
const Input page_3 = times(2, page_down);

// ---- The page jump, seen on the screen ------------------------------------------------

struct JumpCase {
    std::string name;
    Input input;  // after page 3 is on screen
    int top;
};

std::vector<JumpCase> jump_cases() {
    std::string ignored = "a." + extended_bytes(pc::scan::f1) + extended_bytes(pc::scan::up) + "\x07";
    return {
        {"prompt_5_enter_shows_page_5", key('5') + typed("5\r"), 96},
        {"prompt_002_shows_page_2_without_enter", key('5') + typed("002"), 24},
        {"prompt_enter_alone_keeps_the_page", key('5') + typed("\r"), 48},
        {"prompt_3_backspace_enter_keeps_the_page", key('5') + typed("3\b\r"), 48},
        {"prompt_000_keeps_the_page", key('5') + typed("000"), 48},
        {"prompt_0_enter_keeps_the_page", key('5') + typed("0\r"), 48},
        {"prompt_page_1", key('9') + typed("1\r"), 0},
        {"prompt_page_18_is_the_last", key('1') + typed("18\r"), 408},
        {"prompt_page_19_is_past_the_end", key('1') + typed("19\r"), 48},
        {"prompt_page_999_is_past_the_end", key('1') + typed("999"), 48},
        {"prompt_escape_after_7_keeps_the_page", key('1') + typed("7\x1b"), 48},
        {"prompt_backspace_then_7_gives_17", key('1') + typed("12\b7\r"), 384},
        {"prompt_backspace_on_empty_moves_nothing", key('1') + typed("\b\b4\r"), 72},
        {"prompt_ignores_letters_and_extended_keys", key('1') + typed(ignored + "2\r"), 24},
        {"prompt_reads_digits_in_separate_keys", key('0') + key('1') + key('7') + key('\r'), 384},
        // Outside the prompt an ordinary key lowers next_line by 24 and
        // draws nothing; PgDn then starts from there.
        {"letter_then_page_down_redraws_the_page", key('x') + page_down, 48},
        {"two_letters_then_page_down", key('x') + key(0xE9) + page_down, 24},
    };
}

ELM_SCENARIOS(page_jump) {
    std::vector<elmtest::Scenario> table;
    for (const JumpCase& c : jump_cases()) {
        table.push_back({c.name, [c] { return setup_for(lines_419(), page_3 + c.input); },
                         [c](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             EXPECT_EQ(r.pc->keys_left(), 0u);
                             EXPECT_TRUE(page_is(r, lines_419(), c.top));
                             // Closed in every way: the row whole again, the cursor hidden and parked.
                             EXPECT_TRUE(normal_status_row(r));
                             EXPECT_TRUE(r.pc->cursor_hidden());
                             EXPECT_EQ(r.cursor().row, 24);
                             EXPECT_EQ(r.cursor().column, 34);
                         }});
    }
    return table;
}

// ---- The prompt while it is open --------------------------------------------------------

struct OpenPromptCase {
    std::string name;
    Input input;          // after the digit that opens the prompt
    std::string field;    // columns 51 to 53
    int cursor_column;
};

ELM_SCENARIOS(open_prompt) {
    std::vector<OpenPromptCase> cases = {
        {"prompt_open_and_empty", {}, "   ", 51},
        {"prompt_echoes_the_digits", typed("12"), "12 ", 53},
        {"prompt_backspace_at_column_52", typed("12\b"), "1  ", 52},
        {"prompt_backspace_twice", typed("12\b\b"), "   ", 51},
        {"prompt_drops_a_letter_without_echo", typed("4q"), "4  ", 52},
    };
    std::vector<elmtest::Scenario> table;
    for (const OpenPromptCase& c : cases) {
        table.push_back({c.name,
                         [c] {
                             elmtest::Setup setup = setup_for(lines_419(), page_3 + key('3') + c.input);
                             setup.cursor_shape = sim::CursorShape{0x06, 0x07};
                             return setup;
                         },
                         [c](const elmtest::RunResult& r) {
                             EXPECT_EQ(r.outcome, sim::Outcome::out_of_input);
                             std::string status(initial_block().normal_status_text, 79);
                             std::string want = status.substr(0, 44) + " Page: " + c.field + " " +
                                                status.substr(55);
                             for (int column = 0; column < 79; ++column) {
                                 EXPECT_EQ(r.cell(24, column).character, static_cast<uint8_t>(want[column]))
                                     << "column " << column;
                                 EXPECT_EQ(r.cell(24, column).attribute, status_attr) << "column " << column;
                             }
                             EXPECT_EQ(r.cursor().row, 24);
                             EXPECT_EQ(r.cursor().column, c.cursor_column);
                             EXPECT_FALSE(r.pc->cursor_hidden());
                             EXPECT_EQ(r.cursor().start_line, 0x06);
                             EXPECT_EQ(r.cursor().end_line, 0x07);
                             EXPECT_TRUE(page_is(r, lines_419(), 48));
                         }});
    }
    return table;
}

// ---- Nothing drawn: a painted match stays -----------------------------------------------

ELM_SCENARIOS(page_left_alone) {
    // "Line 3 ccc" is line 2: the find paints columns 0 to 9 of row 2.
    Input found = key('F') + typed("Line 3 ccc\r");
    auto add = [found](const std::string& name, const Input& after, bool painted) {
        return elmtest::Scenario{name, [found, after] { return setup_for(lines_419(), found + after); },
                                 [painted](const elmtest::RunResult& r) {
                                     EXPECT_TRUE(page_is(r, lines_419(), 0));
                                     for (int column = 0; column < 10; ++column) {
                                         EXPECT_EQ(r.cell(2, column).attribute, painted ? status_attr : normal_attr);
                                     }
                                     EXPECT_TRUE(normal_status_row(r));
                                 }};
    };
    return {add("escape_at_the_prompt_leaves_the_highlight", key('1') + typed("7\x1b"), true),
            add("a_letter_leaves_the_highlight", key('q'), true),
            add("enter_alone_at_the_prompt_draws_the_page_again", key('1') + typed("\r"), false)};
}

// ---- Host-only: what the jump leaves in the state ----------------------------------------

TEST(JumpToPage, AnOrdinaryKeyInAShortDocumentLeavesLineZero) {
    elmtest::RunResult r = elmtest::run_on_host(setup_for(numbered(10), key('x')));
    EXPECT_EQ(r.state->next_line, 0);
    EXPECT_EQ(r.state->top_line, 0);
}

TEST(JumpToPage, TwoOrdinaryKeysLowerNextLineBy48) {
    elmtest::RunResult r = elmtest::run_on_host(setup_for(lines_419(), times(5, page_down) + key('x') + key('y')));
    EXPECT_EQ(r.state->top_line, 120);
    EXPECT_EQ(r.state->next_line, 96);
}

struct PageCase {
    uint16_t line_count;
    uint16_t page;
    uint16_t top;  // with 200 (or the last line) as the page on screen
};

class PageToTopLine : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageToTopLine, CountsPagesFromOne) {
    const PageCase& c = GetParam();
    state = initial_data_block(c.line_count, 4);
    state.top_line = c.line_count > 200 ? 200 : c.line_count - 1;
    EXPECT_EQ(page_to_top_line(c.page), c.top);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageToTopLine,
                         ::testing::Values(PageCase{419, 0, 200}, PageCase{419, 1, 0}, PageCase{419, 2, 24},
                                           PageCase{419, 5, 96}, PageCase{419, 17, 384}, PageCase{419, 18, 408},
                                           PageCase{419, 19, 200}, PageCase{419, 999, 200},
                                           PageCase{49, 3, 48}, PageCase{49, 4, 48},
                                           PageCase{32767, 999, 23952}));

struct FieldValueCase {
    std::string typed;
    uint16_t page_number;
    uint16_t top;
};

class PageFieldToTop : public ::testing::TestWithParam<FieldValueCase> {};

TEST_P(PageFieldToTop, ReadsTheDigitsAsADecimalNumber) {
    const FieldValueCase& c = GetParam();
    state = initial_data_block(419, 4);
    state.top_line = 200;
    // Whatever an earlier conversion left is started afresh.
    state.page_number = 500;
    state.digit_weight = 7;
    state.page_field.typed_length = static_cast<uint8_t>(c.typed.size());
    for (size_t i = 0; i < c.typed.size(); ++i) state.page_field.chars[i] = static_cast<uint8_t>(c.typed[i]);
    EXPECT_EQ(page_field_to_top(), c.top);
    if (!c.typed.empty()) {
        EXPECT_EQ(state.page_number, c.page_number);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFieldToTop,
                         ::testing::Values(FieldValueCase{"", 0, 200}, FieldValueCase{"7", 7, 144},
                                           FieldValueCase{"007", 7, 144}, FieldValueCase{"12", 12, 264},
                                           FieldValueCase{"000", 0, 200}, FieldValueCase{"18", 18, 408},
                                           FieldValueCase{"999", 999, 200}));

// ---- read_field on its own ---------------------------------------------------------------

// A field of up to 12 characters laid out as the block lays them, with guard
// bytes behind it that no read may touch.
constexpr uint8_t guard = 0xA5;
uint8_t field_bytes[2 + 12 + 2 + 4];
uint8_t* field_under_test;
bool cancelled;

void read_the_field() {
    set_cursor(24, 40);
    cancelled = read_field(field_under_test);
}

enum class FieldKind { page, find, custom };

struct ReadCase {
    const char* name;
    FieldKind kind;
    std::string keys;
    std::string held;   // the characters held afterwards
    bool cancelled;
    size_t keys_left;
    std::string echo;   // row 24 from column 40, when it is checked
    int cursor_column;  // -1: not checked
    uint8_t max_length = 12, lowest = 0, highest = 0;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadField : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadField, HoldsWhatWasAcceptedAndEndsWhereItShould) {
    const ReadCase& c = GetParam();
    elmtest::Setup setup;
    setup.input = typed(c.keys);
    elmtest::HostSession session(setup);
    switch (c.kind) {
        case FieldKind::page: field_under_test = &state.page_field.max_length; break;
        case FieldKind::find: field_under_test = &state.search.find_field.max_length; break;
        case FieldKind::custom:
            for (uint8_t& b : field_bytes) b = guard;
            field_bytes[0] = c.max_length;
            field_bytes[2 + c.max_length] = c.lowest;
            field_bytes[3 + c.max_length] = c.highest;
            field_under_test = field_bytes;
            break;
    }
    field_under_test[1] = 9;  // the old count plays no part
    ASSERT_TRUE(session.run(&read_the_field));
    uint8_t max_length = field_under_test[0];
    EXPECT_EQ(cancelled, c.cancelled);
    ASSERT_EQ(field_under_test[1], c.held.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field_under_test + 2), c.held.size()), c.held);
    EXPECT_EQ(session.pc().keys_left(), c.keys_left);
    if (c.kind == FieldKind::custom) {
        EXPECT_EQ(field_under_test[2 + max_length], c.lowest);
        EXPECT_EQ(field_under_test[3 + max_length], c.highest);
        for (size_t i = 4 + max_length; i < sizeof field_bytes; ++i) EXPECT_EQ(field_bytes[i], guard);
    }
    if (!c.echo.empty()) {
        EXPECT_EQ(session.pc().row_text(24).substr(40, c.echo.size()), c.echo);
    }
    if (c.cursor_column >= 0) {
        EXPECT_EQ(session.pc().cursor().column, c.cursor_column);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReadField,
    ::testing::Values(
        ReadCase{"find_takes_20h_to_7fh", FieldKind::find, std::string("ab \x7f\x80\xff\x01\x1f", 8) + "cd\r",
                 "ab \x7f" "cd", false, 0, "ab \x7f" "cd", 46},
        ReadCase{"find_ends_on_the_twelfth", FieldKind::find, "abcdefghijklZ", "abcdefghijkl", false, 1,
                 "abcdefghijkl", 52},
        ReadCase{"find_escape_keeps_what_was_typed", FieldKind::find, "abc\x1b" "d", "abc", true, 1, "abc", 43},
        ReadCase{"find_backspace_gives_up_the_last", FieldKind::find, "ab\b\bc\r", "c", false, 0, "c ", 41},
        ReadCase{"find_backspace_on_empty_does_nothing", FieldKind::find, "\b\bq\r", "q", false, 0, "q", 41},
        ReadCase{"find_drops_extended_keys", FieldKind::find,
                 extended_bytes(pc::scan::f1) + "x" + extended_bytes(pc::scan::up) + "\r", "x", false, 0, "x", 41},
        ReadCase{"find_enter_alone_holds_nothing", FieldKind::find, "\r", "", false, 0, "", 40},
        ReadCase{"page_takes_digits_only", FieldKind::page, "1a2\r", "12", false, 0, "12", 42},
        ReadCase{"page_ends_on_the_third_digit", FieldKind::page, "9999", "999", false, 1, "999", 43},
        // A low bound of 80h is -128 as a signed byte: every byte passes it.
        ReadCase{"signed_low_bound_80h_takes_all", FieldKind::custom, "\x01\x85\xff\x7e", "\x01\x85\xff\x7e",
                 false, 0, "", -1, 4, 0x80, 0xFF},
        // A byte from 80h up is negative, below a low bound of 30h, even
        // when the unsigned high bound would take it.
        ReadCase{"bytes_from_80h_fail_a_low_bound_below_80h", FieldKind::custom, "5\xa0\xb0" "6\r", "56", false,
                 0, "", -1, 4, 0x30, 0xB0},
        // Low bound F0h (-16), high bound 20h: the low bound lets F5h by,
        // the unsigned high bound stops it and 41h.
        ReadCase{"each_bound_its_own_way", FieldKind::custom, "\x05\xf5\x41\x1f\r", "\x05\x1f", false, 0, "", -1,
                 4, 0xF0, 0x20},
        ReadCase{"a_one_byte_field_ends_on_its_byte", FieldKind::custom, "zz", "z", false, 1, "", -1, 1, 0x20,
                 0x7F}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

void read_at_the_end_of_row_5() {
    set_cursor(5, 79);
    cancelled = read_field(&state.search.find_field.max_length);
}

// Backspace never steps back past column 0, not even onto the row above.
TEST(ReadField, BackspaceStopsAtColumnZero) {
    elmtest::Setup setup;
    setup.input = typed("ab\b\b\r");
    elmtest::HostSession session(setup);
    ASSERT_TRUE(session.run(&read_at_the_end_of_row_5));
    EXPECT_EQ(state.search.find_field.typed_length, 0);
    EXPECT_EQ(session.pc().cell(5, 79).character, 'a');
    EXPECT_EQ(session.pc().cell(6, 0).character, ' ');
    EXPECT_EQ(session.pc().cursor().row, 6);
    EXPECT_EQ(session.pc().cursor().column, 0);
}

}  // namespace
