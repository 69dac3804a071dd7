// The status row and the help window.
#include "platform.h"
#include "viewer.h"

namespace {

// Paints the status row cell by cell and shows a help window that holds the run until it is
// closed. The pause flag picks which text the row shows. The drawing loop keeps its column in the
// shared state block.
constexpr uint8_t status_cells = 79;            // column 79 of the row is never written
constexpr uint8_t parked_cursor_column = 34;
constexpr uint8_t help_bottom_row = 16;
constexpr uint8_t help_right_column = 40;
constexpr uint8_t monochrome_help_attr = 0x0F;  // bright white on black

const char* status_text_of_mode() {
    return state.pause_mode ? state.pause_status_text : state.normal_status_text;
}

}  // namespace

// `text` must hold at least 79 bytes: the loop ends by count alone, and a zero byte does not stop
// it.
void draw_status_text(const char* text) {
    set_status_cursor(0);
    state.status_column = 0;
    for (;;) {
        platform::write_char_and_attribute(static_cast<uint8_t>(text[state.status_column]),
                                           state.display.status_attr);
        ++state.status_column;
        // Returning before the cursor moves on leaves it at column 78, the last cell written.
        if (state.status_column == status_cells) return;
        set_status_cursor(state.status_column);
    }
}

void draw_status_line() {
    draw_status_text(status_text_of_mode());
    set_status_cursor(parked_cursor_column);
}

void draw_initial_status() { draw_status_text(status_text_of_mode()); }

void show_help() {
    uint8_t attribute = state.screen_segment == pc::colour_segment ? state.display.marker_attr_3
                                                               : monochrome_help_attr;
    platform::clear_window(0, 0, help_bottom_row, help_right_column, attribute);
    set_cursor(0, 0);
    write_stdout(state.help_text, sizeof state.help_text);
    // Only the low byte is compared; other events are taken and dropped.
    while (low_byte(wait_event()) != keys::escape) {
    }
    state.keep_position = 1;
}
