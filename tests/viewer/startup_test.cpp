// Start-up on each adapter, the retrace waits, and the Esc exit. The
// scenarios run on every runner; the few checks of the state block stand
// apart, on the host.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data_block_init.h"
#include "harness.h"
#include "screen_checks.h"
#include "viewer.h"

namespace {

using elmtest::RunResult;
using elmtest::Scenario;
using sim::Adapter;
using sim::Cell;
using sim::Outcome;

constexpr uint16_t colour = pc::colour_segment;
constexpr uint16_t mono = pc::monochrome_segment;
// 80 columns by 25 rows. Counted from 0, this is also the index of the first cell past the visible
// screen, so the checks use it as the start of the hidden rest of video memory.
constexpr int screen_cells = 2000;
constexpr int memory_cells = pc::video_memory_cells;
// The character is what gives an untouched cell away: a monochrome clear leaves 07h as well, but
// with a blank, 20h.
const Cell untouched{0xB1, 0x07};  // what the model's screen holds before the run

const Adapter all_adapters[] = {Adapter::vga_colour, Adapter::ega_monochrome, Adapter::mda, Adapter::cga};

// Thirty lines are more than the 24 rows of the text area, so the first page is full and a second
// one remains. No input is set: a scenario that adds none ends when the program asks for a key,
// with the first page still up.
elmtest::Setup thirty_lines(Adapter adapter) {
    elmtest::Setup setup;
    setup.adapter = adapter;
    setup.document = elmtest::make_document(elmtest::numbered_lines(30));
    return setup;
}

// The adapter suffix keeps the names apart, as the scenario table builds its test names from them
// and GoogleTest refuses duplicates.
std::string name_of(const char* what, Adapter adapter) { return std::string(what) + "_" + sim::adapter_name(adapter); }

// The first page, drawn straight into video memory in `text_attribute`, on a
// text area cleared to 00h in the normal attribute.
void expect_first_page(const RunResult& r, uint8_t text_attribute) {
    // Row 24 is left out of the loop because it belongs to the status text.
    for (int row = 0; row < 24; ++row) {
        std::string line = "Line " + std::to_string(row + 1);
        EXPECT_TRUE(elmtest::row_shows(r, row, 0, line, text_attribute));
        EXPECT_TRUE(elmtest::cells_are(r, r.pc->screen_segment(), row * 80 + static_cast<int>(line.size()),
                                       80 - static_cast<int>(line.size()), Cell{0x00, 0x1F}));
    }
    EXPECT_TRUE(elmtest::status_row_shows(r, elmtest::normal_status()));
}

ELM_SCENARIOS(startup) {
    std::vector<Scenario> table;
    for (Adapter adapter : all_adapters) {
        // Both check lambdas take this by value, since they run long after the loop has moved on
        // to the next adapter.
        bool monochrome = sim::is_monochrome(adapter);
        table.push_back(Scenario{
            name_of("startup", adapter), [adapter] { return thirty_lines(adapter); },
            [monochrome](const RunResult& r) {
                EXPECT_EQ(r.outcome, Outcome::out_of_input);
                EXPECT_TRUE(r.pc->cursor_hidden());
                if (!monochrome) {
                    // The whole 16 KB in 1Fh, the border blue, the mode set once.
                    EXPECT_EQ(r.pc->screen_segment(), colour);
                    expect_first_page(r, 0x1F);
                    // The status text is 79 columns wide, so the last cell of the row still holds
                    // what the clear put there.
                    EXPECT_EQ(r.cell(24, 79), (Cell{0x20, 0x1F}));
                    EXPECT_TRUE(elmtest::cells_are(r, colour, screen_cells, memory_cells - screen_cells,
                                                   Cell{0x20, 0x1F}));
                    // The border is the high nibble of 1Fh, the background of the normal
                    // attribute.
                    EXPECT_EQ(r.pc->border_colour(), 1);
                    EXPECT_EQ(r.pc->border_sets(), 1u);
                    // Comparing the whole vector checks the value and the count together: a second
                    // write of the same mode would fail here.
                    EXPECT_EQ(r.pc->mode_writes(), std::vector<uint8_t>{pc::mode_80x25_text_on});
                    EXPECT_EQ(r.pc->crt_status_reads(), 1u);  // the one wait before the clear
                } else {
                    // The 2000 screen cells through the BIOS in 07h, nothing else.
                    EXPECT_EQ(r.pc->screen_segment(), mono);
                    expect_first_page(r, 0x07);
                    EXPECT_EQ(r.cell(24, 79), (Cell{0x20, 0x07}));
                    // Row 25 starts at cell 25 * 80 = 2000, the first one past the screen, so this
                    // shows that the clear stopped at the screen's end.
                    EXPECT_EQ(r.cell(mono, 25, 0), untouched);
                    // Nothing may be written to the other adapter's segment.
                    EXPECT_EQ(r.cell(colour, 0, 0), untouched);
                    EXPECT_EQ(r.pc->border_sets(), 0u);
                    EXPECT_TRUE(r.pc->mode_writes().empty());
                    EXPECT_EQ(r.pc->crt_status_reads(), 0u);
                }
            }});

        table.push_back(Scenario{
            name_of("esc_exit", adapter),
            [adapter] {
                elmtest::Setup setup = thirty_lines(adapter);
                // This shape differs from the 06h-07h and 0Bh-0Ch that the state test below
                // expects without a set shape, so finding it again after the exit means that it
                // was saved and put back.
                setup.cursor_shape = sim::CursorShape{0x05, 0x09};
                // The start position is not the one expected at the end, so a cursor that never
                // moved fails the check.
                setup.cursor_row = 3;
                setup.cursor_column = 7;
                setup.input = {elmtest::escape()};
                return setup;
            },
            [monochrome](const RunResult& r) {
                EXPECT_EQ(r.outcome, Outcome::exited);
                EXPECT_EQ(r.exit_code, 0);
                // The exit clears all of video memory on monochrome as well, unlike start-up,
                // which stops there after the 2000 screen cells.
                EXPECT_TRUE(elmtest::cells_are(r, r.pc->screen_segment(), 0, memory_cells, Cell{0x20, 0x07}));
                EXPECT_EQ(r.pc->border_colour(), 0);
                // back() on an empty vector is undefined, so the check has to stop here if no mode
                // was written.
                ASSERT_FALSE(r.pc->mode_writes().empty());
                EXPECT_EQ(r.pc->mode_writes().back(), pc::mode_80x25_text_on);
                // The exit sets the border on both kinds of adapter. Colour has one more from
                // start-up, where monochrome sets none.
                EXPECT_EQ(r.pc->border_sets(), monochrome ? 1u : 2u);
                sim::Cursor cursor = r.cursor();
                EXPECT_EQ(cursor.row, 24);
                EXPECT_EQ(cursor.column, 34);
                EXPECT_EQ(cursor.start_line, 0x05);
                EXPECT_EQ(cursor.end_line, 0x09);
                if (monochrome) {
                    EXPECT_EQ(r.cell(colour, 0, 0), untouched);
                }
            }});
    }

    // The switches that send pages through standard output clear a colour
    // screen exactly as the direct mode does.
    for (const char* tail : {" /s", " /p"}) {
        // tail[2] is the switch letter, after the blank and the slash. The lambda copies just the
        // pointer, which stays valid because string literals last for the whole run.
        table.push_back(Scenario{
            std::string("startup_colour_under") + (tail[2] == 's' ? "_s" : "_p"),
            [tail] {
                elmtest::Setup setup = thirty_lines(Adapter::vga_colour);
                setup.command_tail = tail;
                return setup;
            },
            [](const RunResult& r) {
                EXPECT_TRUE(elmtest::cells_are(r, colour, screen_cells, memory_cells - screen_cells,
                                               Cell{0x20, 0x1F}));
                EXPECT_EQ(r.pc->border_colour(), 1);
                EXPECT_EQ(r.pc->mode_writes(), std::vector<uint8_t>{pc::mode_80x25_text_on});
                EXPECT_TRUE(elmtest::row_shows(r, 0, 0, "Line 1", 0x1F));
            }});
    }

    // Under /c every character cell of the page waits for retrace, and so
    // does the clear before it: here a, b, c, x, 00h and FFh, six cells;
    // the blanks of the TAB and the markers go without a wait.
    struct RetraceCase {
        const char* name;
        Adapter adapter;
        const char* tail;
        sim::RetraceScript retrace;
        // The expected number of status port reads: the waits times the reads that each one takes
        // under the script.
        uint32_t reads;
    };
    // Retrace shows at the first read, so a wait costs one read.
    const sim::RetraceScript always{};
    // The first read of each wait misses and the second one sees retrace, which doubles the count.
    const sim::RetraceScript every_second{sim::RetraceScript::Mode::pattern, {false, true}};
    // The terms are the clear at start-up, the clear of the page and the six characters.
    // Monochrome lacks the first, since its start-up clear goes through the BIOS: 7 reads against
    // 8 on colour, and 16 with every second read. Without /c just the start-up clear waits.
    const RetraceCase retrace_cases[] = {
        {"retrace_under_c_colour", Adapter::vga_colour, " /c", always, 1 + 1 + 6},
        {"retrace_under_c_mono", Adapter::mda, " /c", always, 1 + 6},
        {"retrace_under_c_every_second_read", Adapter::cga, " /c", every_second, 2 * (1 + 1 + 6)},
        {"retrace_without_c_colour", Adapter::vga_colour, "", always, 1},
        {"retrace_without_c_every_second_read", Adapter::vga_colour, "", every_second, 2},
    };
    for (const RetraceCase& c : retrace_cases) {
        table.push_back(Scenario{
            c.name,
            [c] {
                elmtest::Setup setup;
                setup.adapter = c.adapter;
                setup.command_tail = c.tail;
                setup.retrace = c.retrace;
                // The explicit length 2 is needed because a string built from the bare literal
                // would end at the 00h and lose both bytes.
                setup.document = elmtest::make_document({"ab\tc", "\xE0x\xE0", "", std::string("\0\xFF", 2)});
                return setup;
            },
            [c](const RunResult& r) {
                EXPECT_EQ(r.outcome, Outcome::out_of_input);
                EXPECT_EQ(r.pc->crt_status_reads(), c.reads);
                // The TAB fills eight cells from where it stands instead of running to the next
                // multiple of eight, so c comes at column 2 + 8 = 10.
                EXPECT_TRUE(elmtest::row_shows(r, 0, 0, "ab        c", sim::is_monochrome(c.adapter) ? 0x07 : 0x1F));
            }});
    }

    // A port that never shows retrace does not hold the program up.
    table.push_back(Scenario{"retrace_never_answers",
                             [] {
                                 elmtest::Setup setup = thirty_lines(Adapter::cga);
                                 setup.retrace.mode = sim::RetraceScript::Mode::never;
                                 // Esc takes the run through the exit as well, so a wait without
                                 // end on either path would keep the outcome from being "exited".
                                 setup.input = {elmtest::escape()};
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 EXPECT_EQ(r.outcome, Outcome::exited);
                                 EXPECT_TRUE(elmtest::cells_are(r, colour, 0, memory_cells, Cell{0x20, 0x07}));
                             }});
    return table;
}

// ---- Host only: the state that start-up leaves -------------------------------------

TEST(Startup, ColourTakesTheNormalAttributeAndMonochromeKeepsGrey) {
    for (Adapter adapter : all_adapters) {
        SCOPED_TRACE(sim::adapter_name(adapter));
        RunResult r = elmtest::run_on_host(thirty_lines(adapter));
        // The state is optional and is dereferenced below, so the test must stop here without it.
        ASSERT_TRUE(r.state.has_value());
        bool monochrome = sim::is_monochrome(adapter);
        EXPECT_EQ(r.state->screen_segment, monochrome ? mono : colour);
        EXPECT_EQ(r.state->screen_attr, monochrome ? 0x07 : 0x1F);
        EXPECT_EQ(r.state->cursor_start, monochrome ? 0x0B : 0x06);
        EXPECT_EQ(r.state->cursor_end, monochrome ? 0x0C : 0x07);
        EXPECT_EQ(r.state->top_line, 0);
        EXPECT_EQ(r.state->next_line, 24);
    }
}

TEST(Startup, TheMouseDriverIsResetFirstAndItsMotionDropped) {
    elmtest::Setup setup = thirty_lines(Adapter::vga_colour);
    setup.mouse_installed = true;
    RunResult with_mouse = elmtest::run_on_host(setup);
    EXPECT_EQ(with_mouse.state->has_mouse, 1);
    // Function 00h resets the driver and also reports whether there is one, so it is called once
    // with or without a mouse.
    EXPECT_EQ(with_mouse.pc->mouse_calls(0x00), 1u);
    // Function 0Bh reads the motion counters and sets them back to zero. The lower bound leaves
    // room for further reads while the program waits for input.
    EXPECT_GE(with_mouse.pc->mouse_calls(0x0B), 1u);

    setup.mouse_installed = false;
    // The same setup with one flag changed, so any difference comes from the driver alone. After
    // the failed reset, neither the button query 05h nor the motion query 0Bh may be made.
    RunResult without = elmtest::run_on_host(setup);
    EXPECT_EQ(without.state->has_mouse, 0);
    EXPECT_EQ(without.pc->mouse_calls(0x00), 1u);
    EXPECT_EQ(without.pc->mouse_calls(0x05), 0u);
    EXPECT_EQ(without.pc->mouse_calls(0x0B), 0u);
}

// Any change of either byte of the EGA reply is an answer, and any display
// state but 0 means monochrome; without an answer only equipment bits 11b
// mean monochrome.
struct SegmentCase {
    // This also becomes the last part of the test name, so it has to be unique and hold just
    // letters, digits and underscores.
    const char* name;
    std::optional<sim::EgaAnswer> ega;  // no value: the bytes come back as sent
    // The two equipment bits as a number from 0 to 3; 3 is the 11b that means monochrome.
    uint8_t equipment_video_mode;
    uint16_t segment;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const SegmentCase& c, std::ostream* out) { *out << c.name; }

class VideoSegment : public testing::TestWithParam<SegmentCase> {};

TEST_P(VideoSegment, FollowsTheEgaReplyElseTheEquipmentWord) {
    const SegmentCase& c = GetParam();
    elmtest::Setup setup = thirty_lines(Adapter::cga);
    // No answer is modelled by handing back the two bytes of the request unchanged, which is how
    // the detection tells that nobody replied.
    setup.ega_answer = c.ega.value_or(sim::EgaAnswer{0x00, pc::ega_information_request});
    setup.equipment_video_mode = c.equipment_video_mode;
    elmtest::HostSession session(setup);
    // This runs the detection alone, without the rest of start-up, so the program must still count
    // as running afterwards.
    ASSERT_TRUE(session.run(&detect_video_segment));
    EXPECT_EQ(session.result().state->screen_segment, c.segment);
    EXPECT_EQ(session.pc().outcome(), Outcome::running);
}

// The equipment bits contradict the reply wherever there is one: 3 would mean monochrome beside
// the colour replies, and 2 would mean colour beside the monochrome ones. A detection that took
// the equipment word first would fail all five. In the case of the memory size alone, the display
// state is the 0 that was sent, and the second byte makes it an answer.
INSTANTIATE_TEST_SUITE_P(
    Replies, VideoSegment,
    testing::Values(SegmentCase{"ega_colour", sim::EgaAnswer{0, 3}, 3, colour},
                    SegmentCase{"ega_monochrome", sim::EgaAnswer{1, 3}, 2, mono},
                    SegmentCase{"ega_display_state_2", sim::EgaAnswer{2, 3}, 2, mono},
                    SegmentCase{"ega_display_state_ff", sim::EgaAnswer{0xFF, 0x10}, 2, mono},
                    SegmentCase{"ega_memory_size_alone_changed", sim::EgaAnswer{0, 0}, 3, colour},
                    SegmentCase{"no_ega_equipment_00", std::nullopt, 0, colour},
                    SegmentCase{"no_ega_equipment_01", std::nullopt, 1, colour},
                    SegmentCase{"no_ega_equipment_10", std::nullopt, 2, colour},
                    SegmentCase{"no_ega_equipment_11", std::nullopt, 3, mono}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, TheBorderIsTheWholeHighNibbleOfTheAttribute) {
    // 9Fh and F0h have the top bit set, so a border cut to three bits would show: 9Fh has to give
    // 9, not 1.
    for (uint8_t attribute : {uint8_t{0x1F}, uint8_t{0x07}, uint8_t{0x9F}, uint8_t{0xF0}}) {
        elmtest::Setup setup = thirty_lines(Adapter::vga_colour);
        // The attribute is changed in the state block itself, so that start-up takes both the
        // border and the clear from it.
        setup.tweak_state = [attribute](DataBlock& block) { block.display.normal_attr = attribute; };
        RunResult r = elmtest::run_on_host(setup);
        // The int conversion makes the stream print a number; a uint8_t would come out as a
        // character.
        EXPECT_EQ(r.pc->border_colour(), attribute >> 4) << std::hex << int{attribute};
        // Row 30 lies below the visible screen, where no text is drawn over the cleared cells.
        EXPECT_EQ(r.cell(30, 0), (Cell{0x20, attribute}));
    }
}

}  // namespace
