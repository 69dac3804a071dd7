// The terminal's output: what waits to be written, the alternate screen
// that comes up before the first screen write, the console's plain text
// before it, and the console's bell.
#include "machine.h"
#include "pc.h"
#include "pc_forwards.h"
#include "platform.h"
#include "terminal.h"

namespace term {

namespace {
constexpr uint8_t bell = 0x07;
}  // namespace

void write_pending() {
    if (machine.output.empty()) return;
    write_terminal(machine.output);
    machine.output.clear();
}

ScreenImage screen_image() {
    sim::PcModel& model = pc_model();
    uint32_t start = uint32_t{model.screen_segment()} * 16 - sim::PcModel::video_base;
    sim::Cursor cursor = model.cursor();
    bool visible = !(cursor.start_line & pc::hidden_cursor_bit) && cursor.row < screen_rows &&
                   cursor.column < screen_columns;
    return ScreenImage{model.video_memory() + start, cursor.row, cursor.column, visible,
                       static_cast<uint8_t>(model.border_colour().value_or(0) & 0x0F)};
}

// Brings the terminal up to date: called whenever the viewer waits. A
// window shrunk below 80x25 shows one notice instead of a garbled page;
// the reading goes on behind it, and the page comes back once it fits.
void flush() {
    if (machine.screen_mode) {
        if (take_repaint_request()) {
            machine.renderer.invalidate();
            WindowSize size = window_size();
            machine.window_too_small = !screen_fits(size);
            if (machine.window_too_small)
                machine.renderer.show_notice(too_small_notice(machine.program, size), machine.output);
        }
        if (!machine.window_too_small) machine.renderer.render(screen_image(), machine.output);
    }
    write_pending();
}

namespace {

void enter_screen_mode() {
    if (machine.screen_mode) return;
    write_pending();
    enter_screen();
    machine.renderer.invalidate();
    machine.screen_mode = true;
}

// Before the screen is up, console text goes to the terminal as it is
// written: CR, LF and backspace move, TAB to the next multiple of eight;
// every other byte shows as its glyph.
void plain_text(uint8_t byte) {
    switch (byte) {
    case '\r':
        machine.output += '\r';
        machine.line_column = 0;
        return;
    case '\n':
        // Raw mode sends a line feed as it is: one row down, same column.
        machine.output += '\n';
        return;
    case 0x08:
        if (machine.line_column > 0) {
            machine.output += '\b';
            --machine.line_column;
        }
        return;
    case '\t':
        do {
            machine.output += ' ';
            ++machine.line_column;
        } while (machine.line_column % 8 != 0);
        return;
    case bell:
        return;
    default:
        machine.output += cp437_glyph(byte, machine.glyphs);
        ++machine.line_column;
    }
}

// The console's bell rings on the terminal; the model only counts it.
void ring_bells(uint32_t before) {
    for (uint32_t bells = pc_model().bells(); before < bells; ++before) machine.output += '\a';
}

}  // namespace

void console_output(const uint8_t* bytes, uint16_t count) {
    uint32_t bells = pc_model().bells();
    pc_model().write_handle(pc::standard_output_handle, bytes, count);
    if (!machine.screen_mode)
        for (uint16_t i = 0; i < count; ++i) plain_text(bytes[i]);
    ring_bells(bells);
}

}  // namespace term

// What the terminal does around the forwards to the model: its screen comes
// up before the first write to the model's, and the model's run, which has
// no call limit here, never ends but through end_program.
namespace sim {
PcModel& forwarded_model() { return term::pc_model(); }
void before_screen_write() { term::enter_screen_mode(); }
void after_model_call() {}
}  // namespace sim

namespace platform {

using term::machine;
using term::pc_model;

void character_output(uint8_t character) {
    // Function 02h is the console's whatever standard output is: the echo
    // and the bell show on the screen.
    uint32_t bells = pc_model().bells();
    pc_model().character_output(character);
    if (!machine.screen_mode) term::plain_text(character);
    term::ring_bells(bells);
}

}  // namespace platform
