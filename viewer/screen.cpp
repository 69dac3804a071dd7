// The adapter, the whole-screen clears, the cursor, standard output, and the
// two ways out of the run, which are made of them.
#include "platform.h"
#include "viewer.h"

namespace {

// Where no adapter answers at the status port the wait gives up after this
// many reads: longer than one frame of a real adapter, so a real retrace is
// never missed.
constexpr uint16_t retrace_poll_limit = 0xFFFF;

}  // namespace

EgaPresence has_ega() {
    platform::EgaReply reply = platform::ega_information();
    bool answered = reply.display_state != 0 || reply.memory_size != pc::ega_information_request;
    return EgaPresence{answered, reply.display_state};
}

void detect_video_segment() {
    EgaPresence ega = has_ega();
    bool monochrome;
    if (ega.present) {
        monochrome = ega.display_state != pc::ega_colour_display;
    } else {
        monochrome = (platform::equipment_word() & pc::equipment_video_bits) == pc::equipment_monochrome;
    }
    state.screen_segment = monochrome ? pc::monochrome_segment : pc::colour_segment;
}

void wait_retrace() {
    for (uint16_t reads = 0; reads < retrace_poll_limit; ++reads) {
        if (platform::read_crt_status() & pc::vertical_retrace_bit) return;
    }
}

void clear_video_memory() {
    wait_retrace();
    uint8_t attribute = state.screen_attr;
    fill_cells(pc::video_memory_cells, ' ', attribute);
    platform::set_border_colour(attribute >> 4);
    platform::write_mode_control(pc::mode_80x25_text_on);
}

void fill_cells(uint16_t cells, uint8_t character, uint8_t attribute) {
    uint16_t segment = state.screen_segment;
    for (uint16_t offset = 0; offset != cells * 2; offset += 2) {
        platform::store_cell(segment, offset, character, attribute);
    }
}

void clear_whole_screen() { platform::clear_window(0, 0, status_row, 79, state.screen_attr); }

void set_cursor(uint8_t row, uint8_t column) { platform::set_cursor_position(row, column); }

void set_status_cursor(uint8_t column) { set_cursor(status_row, column); }

void hide_cursor() { platform::set_cursor_shape(pc::hidden_cursor_bit, 0); }

void restore_cursor_shape() { platform::set_cursor_shape(state.cursor_start, state.cursor_end); }

void write_stdout(const void* bytes, uint16_t count) {
    platform::write_handle(pc::standard_output_handle, bytes, count);
}

// ---- The ways out ----------------------------------------------------------

void clear_and_exit() {
    state.screen_attr = grey_on_black;
    clear_video_memory();
    exit_viewer();
}

void exit_viewer() {
    restore_cursor_shape();
    platform::end_program(0);
}
