// The PC model on its own: what the services answer and what they leave in
// video memory, the streams and the scratch directory. Every runner stands on
// these answers, so a fault here would show up as a viewer fault everywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "pc.h"
#include "pc_model.h"

namespace {

using sim::Adapter;
using sim::Cell;
using sim::Outcome;
using sim::PcConfig;
using sim::PcModel;

// Sends text the way a program prints through DOS, as a handle write to standard output, so the
// configuration decides whether it lands on the screen or in the redirected bytes. The length is
// cut to 16 bits, so one call can carry at most 65535 bytes.
void write_text(PcModel& pc, const std::string& bytes) {
    pc.write_handle(pc::standard_output_handle, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()));
}

// ---- Video memory and the adapters ---------------------------------------------

TEST(PcModelVideo, SegmentsShareOnePhysicalWindow) {
    PcModel pc;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pc.video_memory()) % 4096, 0u);
    // Addresses are segment * 16 + offset: B800h * 16 and B000h * 16 + 8000h both give B8000h, so
    // the byte stored through one segment must be readable through the other.
    pc.store_byte(pc::colour_segment, 0, 'A');
    EXPECT_EQ(pc.read_byte(pc::monochrome_segment, 0x8000), 'A');  // B800:0000 is B000:8000
    // B8000h + 7FFFh is BFFFFh. With the window starting at B0000h that is index FFFFh, the end of
    // the 64 KB.
    pc.store_byte(pc::colour_segment, 0x7FFF, 'Z');                // the last byte of the window
    EXPECT_EQ(pc.video_memory()[PcModel::video_size - 1], 'Z');
    // A store beyond either end is dropped, and a read there gives 0. It must not wrap round to
    // the start of the window or touch memory next to the buffer.
    pc.store_byte(pc::colour_segment, 0x8000, 'X');                // C000:0000, outside
    EXPECT_EQ(pc.read_byte(pc::colour_segment, 0x8000), 0);
    pc.store_byte(0xA000, 0xFFFF, 'Y');            // AFFFFh, just below
    EXPECT_EQ(pc.read_byte(0xA000, 0xFFFF), 0);
}

// One adapter with the answers expected of it. The order of the fields matters, because the cases
// below fill them by position.
struct AdapterCase {
    Adapter adapter;
    // When this is false the display_state of the case is not looked at; the test expects the
    // registers back unchanged instead.
    bool answers_ega;
    uint8_t display_state;
    uint16_t video_bits;
    uint16_t screen_segment;
    uint8_t cursor_start, cursor_end;
};

class PcModelAdapter : public testing::TestWithParam<AdapterCase> {};

// Asks one machine everything a program could use to tell the adapters apart: the EGA information
// call, the equipment word and the cursor lines.
TEST_P(PcModelAdapter, AnswersAsTheAdapterDoes) {
    const AdapterCase& c = GetParam();
    PcConfig config;
    config.adapter = c.adapter;
    PcModel pc(config);
    // BL goes in holding the request number, and a BIOS without the call leaves it there. A
    // changed BL is therefore the sign that an EGA or VGA answered, and BH counts only in that
    // case.
    uint8_t bh = 0x00, bl = pc::ega_information_request;
    pc.ega_information(bh, bl);
    if (c.answers_ega) {
        EXPECT_EQ(bh, c.display_state);
        EXPECT_NE(bl, pc::ega_information_request);
    } else {
        EXPECT_EQ(bh, 0x00);
        EXPECT_EQ(bl, pc::ega_information_request);
    }
    // The equipment word also describes other hardware, so only the video bits are compared.
    EXPECT_EQ(pc.equipment_word() & pc::equipment_video_bits, c.video_bits);
    EXPECT_EQ(pc.screen_segment(), c.screen_segment);
    sim::Cursor cursor = pc.read_cursor();
    EXPECT_EQ(cursor.start_line, c.cursor_start);
    EXPECT_EQ(cursor.end_line, c.cursor_end);
}

// The last argument turns the adapter's name into the name of the test. Names must be unique
// within the suite and made of letters, digits and underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(All, PcModelAdapter,
                         testing::Values(AdapterCase{Adapter::vga_colour, true, pc::ega_colour_display,
                                                     pc::equipment_colour_80, pc::colour_segment, 6, 7},
                                         AdapterCase{Adapter::ega_monochrome, true, pc::ega_monochrome_display,
                                                     pc::equipment_monochrome, pc::monochrome_segment, 0x0B, 0x0C},
                                         AdapterCase{Adapter::mda, false, 0, pc::equipment_monochrome,
                                                     pc::monochrome_segment, 0x0B, 0x0C},
                                         AdapterCase{Adapter::cga, false, 0, pc::equipment_colour_80,
                                                     pc::colour_segment, 6, 7}),
                         [](const auto& info) { return std::string(sim::adapter_name(info.param.adapter)); });

TEST(PcModelBios, ClearWindowWritesBlanksInItsRectangleOnly) {
    PcConfig config;
    config.cursor_row = 7;
    config.cursor_column = 9;
    PcModel pc(config);
    // One untouched cell stands for the whole background, which works because a new model starts
    // with the same cell at each position compared below.
    Cell before = pc.cell(2, 2);
    // The arguments are top row, left column, bottom row, right column and attribute, and both
    // corners belong to the window: rows 3 to 5, columns 4 to 6.
    pc.clear_window(3, 4, 5, 6, 0x4E);
    EXPECT_EQ(pc.cell(3, 4), (Cell{0x20, 0x4E}));
    EXPECT_EQ(pc.cell(5, 6), (Cell{0x20, 0x4E}));
    // These three cells touch the window on the right, below and above, so a bound that is off by
    // one shows up here.
    EXPECT_EQ(pc.cell(3, 7), before);
    EXPECT_EQ(pc.cell(6, 4), before);
    EXPECT_EQ(pc.cell(2, 4), before);
    // Clearing is not writing at the cursor: row 7, column 9 from the configuration must survive
    // it.
    EXPECT_EQ(pc.cursor().row, 7);
    EXPECT_EQ(pc.cursor().column, 9);
    // The whole screen on monochrome goes to B000h and nowhere else.
    PcConfig mono;
    mono.adapter = Adapter::mda;
    PcModel mda(mono);
    Cell colour_cell = mda.cell(pc::colour_segment, 0, 0);
    mda.clear_window(0, 0, 24, 79, 0x07);
    // Row 24, column 79 is the last of 25 * 80 = 2000 cells, at byte offset 24 * 160 + 79 * 2 =
    // 3998.
    EXPECT_EQ(mda.cell(pc::monochrome_segment, 24, 79), (Cell{0x20, 0x07}));
    EXPECT_EQ(mda.cell(pc::monochrome_segment, 25, 0), colour_cell);  // the 2001st cell
    EXPECT_EQ(mda.cell(pc::colour_segment, 0, 0), colour_cell);
}

TEST(PcModelBios, CharacterWritesStayUnderTheCursor) {
    PcModel pc;
    pc.set_cursor_position(24, 5);
    // Neither of the BIOS character writes moves the cursor, unlike the console output tested
    // further down, so the position is set again before the next cell.
    pc.write_char_and_attribute(0x18, 0x4E);
    EXPECT_EQ(pc.cell(24, 5), (Cell{0x18, 0x4E}));
    pc.set_cursor_position(24, 6);
    pc.write_char_and_attribute('x', 0x4E);
    pc.write_char(' ');  // keeps 4Eh
    EXPECT_EQ(pc.cell(24, 6), (Cell{0x20, 0x4E}));
    EXPECT_EQ(pc.cursor().column, 6);
    // A cursor is hidden by a bit in its start line, not by a position off the screen.
    pc.set_cursor_shape(pc::hidden_cursor_bit, 0x00);
    EXPECT_TRUE(pc.cursor_hidden());
    // The colour ends at 0, so only the count can show that the border was set at all. Both calls
    // add to it.
    pc.set_border_colour(1);
    pc.set_border_colour(0);
    EXPECT_EQ(pc.border_colour(), 0);
    EXPECT_EQ(pc.border_sets(), 2u);
}

// ---- Ports ------------------------------------------------------------------------

TEST(PcModelPorts, RetraceFollowsItsScript) {
    PcConfig config;
    config.retrace.mode = sim::RetraceScript::Mode::pattern;
    // The script is read in a circle, one entry for each read of the status port: six reads run
    // through these three entries twice.
    config.retrace.pattern = {false, false, true};
    PcModel pc(config);
    std::vector<uint8_t> reads;
    for (int i = 0; i < 6; ++i) reads.push_back(pc.port_in(pc::crt_status_port) & pc::vertical_retrace_bit);
    constexpr uint8_t on = pc::vertical_retrace_bit;
    EXPECT_EQ(reads, (std::vector<uint8_t>{0, 0, on, 0, 0, on}));
    EXPECT_EQ(pc.crt_status_reads(), 6u);
    // The first model keeps running on its own settings; the changed configuration is used for a
    // new model.
    config.retrace.mode = sim::RetraceScript::Mode::never;
    PcModel never(config);
    EXPECT_EQ(never.port_in(pc::crt_status_port) & pc::vertical_retrace_bit, 0);
    // With the default configuration the very first read already shows the retrace, so a wait for
    // it ends at once.
    PcModel always;
    EXPECT_EQ(always.port_in(pc::crt_status_port) & pc::vertical_retrace_bit, pc::vertical_retrace_bit);
    always.port_out(pc::mode_control_port, pc::mode_80x25_text_on);
    always.port_out(0x3D9, 0x01);  // the colour select port is not recorded
    EXPECT_EQ(always.mode_writes(), (std::vector<uint8_t>{pc::mode_80x25_text_on}));
}

// ---- The console ----------------------------------------------------------------

TEST(PcModelConsole, BytesKeepTheCellsAttributeAndTheCursorAdvances) {
    PcModel pc;
    // The two rows get different attributes before any text arrives, so that text which brought a
    // colour of its own would be noticed.
    pc.clear_window(24, 0, 24, 79, 0x4E);
    pc.clear_window(23, 0, 23, 79, 0x1F);
    pc.set_cursor_position(24, 34);
    write_text(pc, "twenty bytes of text");
    // Twenty characters from column 34 fill columns 34 to 53 and leave the cursor on 54.
    EXPECT_EQ(pc.row_text(24).substr(34, 20), "twenty bytes of text");
    EXPECT_EQ(pc.cell(24, 53).attribute, 0x4E);
    EXPECT_EQ(pc.cursor().column, 54);
    // Column 79 moves on to the next row; CR, LF and the bell.
    pc.set_cursor_position(23, 78);
    // The first letter goes to column 78 and the second to column 79, after which the cursor wraps
    // to row 24, column 0. Row 24 still exists, so nothing scrolls.
    write_text(pc, "ab");
    EXPECT_EQ(pc.cell(23, 79).character, 'b');
    EXPECT_EQ(pc.cursor().row, 24);
    EXPECT_EQ(pc.cursor().column, 0);
    pc.set_cursor_position(10, 5);
    // The bell leaves the cursor alone, CR takes it from column 5 to column 0, and LF takes it
    // from row 10 to row 11.
    write_text(pc, "\x07\r\n");
    EXPECT_EQ(pc.bells(), 1u);
    EXPECT_EQ(pc.cursor().row, 11);
    EXPECT_EQ(pc.cursor().column, 0);
    pc.character_output('q');
    EXPECT_EQ(pc.cell(11, 0).character, 'q');
    // The letter before left the cursor on column 1, so the backspace brings it back to 0.
    pc.character_output(0x08);
    EXPECT_EQ(pc.cursor().column, 0);
}

TEST(PcModelConsole, WritingBelowTheLastRowScrollsUp) {
    PcModel pc;
    pc.clear_window(0, 0, 24, 79, 0x1F);
    pc.set_cursor_position(0, 0);
    write_text(pc, "top");
    pc.set_cursor_position(24, 0);
    // The line feed on row 24 has no row to go to, so everything moves up by one: this text ends
    // on row 23 and the cursor stays on row 24.
    write_text(pc, "bottom\r\n");
    EXPECT_EQ(pc.row_text(23).substr(0, 6), "bottom");
    EXPECT_EQ(pc.row_text(24), std::string(80, ' '));
    // The row that scrolling opens at the bottom takes the attribute 1Fh that the screen had, not
    // a default one.
    EXPECT_EQ(pc.cell(24, 0).attribute, 0x1F);
    EXPECT_EQ(pc.cursor().row, 24);
    // What stood on row 0 is pushed off the screen and lost.
    EXPECT_NE(pc.row_text(0).substr(0, 3), "top");
    // A byte in the last cell of the screen scrolls too.
    pc.set_cursor_position(24, 79);
    // The scroll comes as soon as the cell is filled, not with the next character, so the letter
    // is found on row 23 directly after the write.
    write_text(pc, "z");
    EXPECT_EQ(pc.cell(23, 79).character, 'z');
    EXPECT_EQ(pc.cursor().row, 24);
    EXPECT_EQ(pc.cursor().column, 0);
}

TEST(PcModelConsole, RedirectedStandardOutputLeavesTheScreen) {
    PcConfig config;
    config.stdout_is_console = false;
    PcModel pc(config);
    Cell before = pc.cell(0, 0);
    // The bell byte travels with the redirected text as data and does not ring. The count of 1 at
    // the end of the test comes from function 02h alone.
    write_text(pc, "page\r\n\x07");
    EXPECT_EQ(pc.stdout_bytes(), "page\r\n\x07");
    EXPECT_EQ(pc.cell(0, 0), before);
    EXPECT_EQ(pc.cursor().column, 0);
    // Function 02h still shows on the console, and its bell counts.
    pc.character_output('e');
    pc.character_output(0x07);
    EXPECT_EQ(pc.cell(0, 0).character, 'e');
    EXPECT_EQ(pc.bells(), 1u);
}

// ---- Input script ------------------------------------------------------------------

TEST(PcModelInput, BatchesComeOneAtATimeAndThenTheInputEnds) {
    PcConfig config;
    // Two batches: the first holds two plain keys, the second one extended key, which a program
    // reads as two bytes, 0 and then the scan code.
    config.input = {elmtest::text("ab"), elmtest::extended(pc::scan::page_down)};
    PcModel pc(config);
    // The status call itself brings in the first batch, so one of the two is left afterwards.
    EXPECT_TRUE(pc.input_status());
    EXPECT_EQ(pc.batches_left(), 1u);
    EXPECT_EQ(pc.raw_key_input(), 'a');
    EXPECT_TRUE(pc.input_status());
    EXPECT_EQ(pc.key_input(), 'b');
    // Reading the last key of a batch does not fetch the next one; that waits for the next request
    // for input.
    EXPECT_EQ(pc.batches_left(), 1u);
    // This read finds nothing waiting, takes the second batch and returns its leading 0. The scan
    // code 51h stays ready for the read after it.
    EXPECT_EQ(pc.raw_key_input(), 0x00);
    EXPECT_EQ(pc.raw_key_input(), 0x51);
    EXPECT_EQ(pc.outcome(), Outcome::running);
    // Reading the last key does not end the run. It ends when the program asks again and no batch
    // is left, even if it only polls.
    EXPECT_FALSE(pc.input_status());
    EXPECT_EQ(pc.outcome(), Outcome::out_of_input);
}

TEST(PcModelInput, AKeyReadWaitsThroughBatchesWithoutKeys) {
    PcConfig config;
    config.mouse_installed = true;
    config.input = {elmtest::mouse_press(0), elmtest::key('k')};
    PcModel pc(config);
    // A blocking read cannot return without a key, so it takes the mouse batch and goes on to the
    // next one within the same call.
    EXPECT_EQ(pc.key_input(), 'k');
    EXPECT_EQ(pc.mouse_button_press(0).presses, 1);  // counted while the key was awaited
    // With the script used up the read still has to return something: it gives 1Bh, the Esc key,
    // and the outcome is set.
    EXPECT_EQ(pc.key_input(), 0x1B);
    EXPECT_EQ(pc.outcome(), Outcome::out_of_input);
}

TEST(PcModelInput, TheNextBatchWaitsUntilTheMouseCountsAreRead) {
    PcConfig config;
    config.mouse_installed = true;
    // Button 0 pressed twice and still held, then a motion of -15, then a key: three batches, each
    // of which must wait for the one before.
    config.input = {elmtest::mouse_press(0, 2, true), elmtest::mouse_motion(-15), elmtest::key('x')};
    PcModel pc(config);
    EXPECT_EQ(pc.mouse_reset(), pc::mouse_driver_installed);
    EXPECT_FALSE(pc.input_status());
    EXPECT_FALSE(pc.input_status());  // the presses are not read yet
    // The first poll took one batch of three. The second took none, because the presses were still
    // waiting.
    EXPECT_EQ(pc.batches_left(), 2u);
    sim::ButtonReply left = pc.mouse_button_press(0);
    EXPECT_EQ(left.presses, 2);
    EXPECT_EQ(left.buttons, 1);
    // Reading the presses clears them, so the same two clicks are not reported again.
    EXPECT_EQ(pc.mouse_button_press(0).presses, 0);
    // Now that the count is read, this poll may take the motion batch. It still returns false,
    // since motion is not a key.
    EXPECT_FALSE(pc.input_status());
    EXPECT_EQ(pc.mouse_vertical_motion(), -15);
    EXPECT_EQ(pc.mouse_vertical_motion(), 0);
    EXPECT_TRUE(pc.input_status());
    // Calls are counted by function number whether or not they returned anything: two each for the
    // presses and the motion, one for the reset.
    EXPECT_EQ(pc.mouse_calls(0x05), 2u);
    EXPECT_EQ(pc.mouse_calls(0x0B), 2u);
    EXPECT_EQ(pc.mouse_calls(0x00), 1u);
}

TEST(PcModelInput, WithoutADriverMouseBatchesAreNothing) {
    PcConfig config;
    config.input = {elmtest::mouse_press(1), elmtest::mouse_motion(40)};
    PcModel pc(config);
    EXPECT_EQ(pc.mouse_reset(), 0);
    // A single poll runs through both batches, since without a driver nothing in them remains to
    // be read, and so reaches the end of the script.
    EXPECT_FALSE(pc.input_status());
    EXPECT_EQ(pc.outcome(), Outcome::out_of_input);
    EXPECT_EQ(pc.mouse_button_press(1).presses, 0);
}

TEST(PcModelInput, TheCallLimitEndsARunaway) {
    PcConfig config;
    config.call_limit = 100;
    config.retrace.mode = sim::RetraceScript::Mode::never;
    PcModel pc(config);
    // The retrace never comes, as in a program stuck waiting for it. The bound of 1000 only keeps
    // the test itself from hanging should the limit of 100 not work.
    for (int i = 0; i < 1000 && !pc.finished(); ++i) pc.port_in(pc::crt_status_port);
    EXPECT_EQ(pc.outcome(), Outcome::runaway);
    EXPECT_EQ(pc.crt_status_reads(), 100u);
    pc.terminate(0);  // nothing after the end counts
    EXPECT_EQ(pc.outcome(), Outcome::runaway);
}

// ---- Program segment prefix ----------------------------------------------------------

TEST(PcModelPsp, TheTailStandsAt80hAndEndsThePrefix) {
    PcModel pc;
    pc.set_command_tail(" /s");
    const uint8_t* tail = pc.command_tail_area();
    EXPECT_EQ(tail, pc.psp() + 0x80);
    // The count byte covers the three characters but not the carriage return after them, which
    // stands at index 4.
    EXPECT_EQ(tail[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail + 1), 3), " /s");
    EXPECT_EQ(tail[4], 0x0D);
    // CDh is the opcode of INT, the first byte of the INT 20h with which DOS begins each prefix.
    EXPECT_EQ(pc.psp()[0], 0xCD);
    tail = pc.command_tail_area();
    // 80h + 128 = 256, so the area ends exactly where the prefix does. The test after this one
    // relies on that.
    EXPECT_EQ(pc.command_tail_area() + 128, pc.psp() + PcModel::psp_size);
    pc.command_tail_area()[127] = 0xAA;  // the last byte is writable
}

TEST(PcModelPspDeathTest, AWritePastTheTailFaults) {
    // In this style the child process starts the test program afresh and runs this test from its
    // beginning, so it builds a model of its own before the fatal write.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PcModel pc;
    // Index 128 is the first byte after the prefix. The write has to kill the process rather than
    // change some neighbouring memory unnoticed.
    EXPECT_DEATH({ pc.command_tail_area()[128] = 0; }, "");
}

// ---- Files and the printer ---------------------------------------------------------------

class PcModelFiles : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so files do not carry over from one to the next.
    // As a member it also outlives the models made in the test bodies.
    elmtest::ScratchDirectory scratch;
    // Returns a new copy on each call, so a test can add faults to one model without affecting
    // another.
    PcConfig config() {
        PcConfig c;
        c.scratch_directory = scratch.path();
        return c;
    }
    // Like write_text, but for any handle and with the reply passed back, which the fault tests
    // need.
    static sim::WriteReply put(PcModel& pc, uint16_t handle, const std::string& bytes) {
        return pc.write_handle(handle, reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint16_t>(bytes.size()));
    }
};

TEST_F(PcModelFiles, CreateEmptiesAnExistingFileAndWritesGoInOrder) {
    PcModel pc(config());
    pc.add_file("ELM04.TXT", "old contents that must go");
    sim::CreateReply created = pc.create_file("ELM04.TXT");
    ASSERT_FALSE(created.failed);
    // The low handles belong to the standard devices, so a file must not be given one of them.
    EXPECT_GE(created.handle, pc::first_free_handle);
    EXPECT_EQ(pc.file_contents("ELM04.TXT"), "");
    EXPECT_EQ(put(pc, created.handle, "one\r\n").written, 5);
    put(pc, created.handle, "two\r\n");
    pc.close_file(created.handle);
    EXPECT_EQ(pc.file_contents("ELM04.TXT"), "one\r\ntwo\r\n");
    // A closed handle is refused, and the contents checked above stay as they were.
    EXPECT_TRUE(put(pc, created.handle, "late").failed);  // closed
    EXPECT_EQ(pc.open_files(), 0u);
}

TEST_F(PcModelFiles, AReadOnlyFileOrAnInjectedFailureRefusesTheCreate) {
    PcModel pc(config());
    // The third argument makes the file read-only. A refused create must not have emptied it
    // first.
    pc.add_file("ELM04.TXT", "kept", true);
    EXPECT_TRUE(pc.create_file("ELM04.TXT").failed);
    EXPECT_EQ(pc.file_contents("ELM04.TXT"), "kept");
    PcConfig failing = config();
    failing.create_fails = true;
    PcModel refused(failing);
    EXPECT_TRUE(refused.create_file("NEW.TXT").failed);
    // An injected failure leaves no empty file behind: there is no value at all, which differs
    // from an empty string.
    EXPECT_FALSE(refused.file_contents("NEW.TXT").has_value());
}

TEST_F(PcModelFiles, WriteFaultsFailTheKthWriteOrCutItShort) {
    PcConfig c = config();
    // Writes are counted from 1 and only the chosen one fails. The third succeeds again, so the
    // file holds "13".
    c.file_faults.fail_write = 2;
    PcModel pc(c);
    uint16_t handle = pc.create_file("A.TXT").handle;
    EXPECT_FALSE(put(pc, handle, "1").failed);
    sim::WriteReply second = put(pc, handle, "2");
    EXPECT_TRUE(second.failed);
    EXPECT_EQ(second.written, 0);
    EXPECT_FALSE(put(pc, handle, "3").failed);
    EXPECT_EQ(pc.file_contents("A.TXT"), "13");

    PcConfig full = config();
    // The capacity is a total over all writes: 4 of 6 bytes, then 2 of the 4 offered, then none.
    full.file_faults.capacity = 6;
    full.printer_faults.capacity = 3;
    PcModel disk(full);
    handle = disk.create_file("B.TXT").handle;
    EXPECT_EQ(put(disk, handle, "abcd").written, 4);
    sim::WriteReply short_write = put(disk, handle, "efgh");
    EXPECT_EQ(short_write.written, 2);
    // A full disk is not an error to DOS. The call succeeds with a smaller count, so a program
    // must compare that count with what it asked for.
    EXPECT_FALSE(short_write.failed);
    EXPECT_EQ(put(disk, handle, "i").written, 0);
    EXPECT_EQ(disk.file_contents("B.TXT"), "abcdef");
    // The printer has its own limit of 3, untouched by the six bytes that went to the file.
    EXPECT_EQ(put(disk, pc::standard_printer_handle, "\f\f\f\f").written, 3);
    EXPECT_EQ(disk.printer_bytes(), "\f\f\f");

    PcConfig jammed = config();
    jammed.printer_faults.fail_write = 1;
    PcModel printer(jammed);
    EXPECT_TRUE(put(printer, pc::standard_printer_handle, "x").failed);
    EXPECT_EQ(put(printer, pc::standard_printer_handle, "y").written, 1);
    EXPECT_EQ(printer.printer_bytes(), "y");
}

TEST_F(PcModelFiles, ExitRecordsTheCodeAndClosesFiles) {
    PcModel pc(config());
    // The file is left open on purpose: ending the program has to close it, and it must still be
    // listed afterwards.
    pc.create_file("C.TXT");
    pc.terminate(3);
    EXPECT_EQ(pc.outcome(), Outcome::exited);
    EXPECT_EQ(pc.exit_code(), 3);
    EXPECT_EQ(pc.open_files(), 0u);
    EXPECT_EQ(pc.all_files().count("C.TXT"), 1u);
}

}  // namespace
