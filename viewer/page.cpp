// One page of the document on rows 0 to 23: stored straight into video
// memory, or written through standard output under /s and /p.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint16_t text_area_cells = 24 * 80;
// Standard output gets a line end only behind a line that leaves the cursor
// inside its row; a longer line has already wrapped to the next one.
constexpr uint16_t longest_line_with_line_end = 79;

// The number of lines that the page starting at next_line shows.
uint16_t lines_on_page() {
    if (state.next_line >= state.line_count) return 0;
    uint16_t left = state.line_count - state.next_line;
    return left < page_length ? left : page_length;
}

// A colour marker switches its attribute on, or back to the normal one.
uint8_t toggle(uint8_t current, uint8_t marker_attribute) {
    return current == marker_attribute ? state.display.normal_attr : marker_attribute;
}

// The attribute in force after the colour marker `marker`.
uint8_t after_marker(uint8_t current, uint8_t marker) {
    const DisplaySettings& display = state.display;
    if (marker == display.marker_byte_1) return toggle(current, display.marker_attr_1);
    if (marker == display.marker_byte_2) return toggle(current, display.marker_attr_2);
    return toggle(current, display.marker_attr_3);
}

}  // namespace

void clear_text_area() {
    if (state.direct_video == 1) {
        if (state.no_retrace_wait == 0) wait_retrace();
        fill_cells(text_area_cells, 0x00, state.display.normal_attr);
    } else {
        platform::clear_window(0, 0, status_row - 1, 79, state.screen_attr);
    }
}

DrawnLine draw_line_direct(const uint8_t* line, uint16_t offset, uint8_t attribute) {
    StoredLine stored = line_length(line);
    const uint8_t* end = stored.text + stored.length;
    for (const uint8_t* text = stored.text; text != end; ++text) {
        uint8_t byte = *text;
        uint8_t cells = display_cells(byte);
        if (cells == 0) {
            attribute = after_marker(attribute, byte);
            continue;
        }
        // A TAB's blanks are stored without waiting; every other character waits.
        if (cells != 1) {
            byte = ' ';
        } else if (state.no_retrace_wait == 0) {
            wait_retrace();
        }
        do {
            platform::store_cell(state.screen_segment, offset, byte, attribute);
            offset += 2;
        } while (--cells != 0);
    }
    return DrawnLine{attribute, end};
}

void draw_page_direct() {
    clear_text_area();
    uint16_t count = lines_on_page();
    const uint8_t* line = line_address(state.next_line);
    uint8_t attribute = state.screen_attr;
    for (uint16_t row = 0; row < count; ++row) {
        DrawnLine drawn = draw_line_direct(line, static_cast<uint16_t>(row * pc::bytes_per_row), attribute);
        attribute = drawn.attribute;
        line = drawn.next;
        ++state.next_line;
    }
}

void draw_page_dos() {
    clear_text_area();
    draw_status_line();
    set_cursor(0, 0);
    uint16_t count = lines_on_page();
    const uint8_t* line = line_address(state.next_line);
    for (uint16_t row = 0; row < count; ++row) {
        StoredLine stored = line_length(line);
        if (stored.length == 0) {
            write_stdout(state.line_end, sizeof state.line_end);
        } else {
            ExpandedLine expanded = expand_tabs(stored.text, stored.length);
            write_stdout(expand_buffer(), expanded.length);
            if (stored.length <= longest_line_with_line_end) {
                write_stdout(state.line_end, sizeof state.line_end);
            }
        }
        line = stored.text + stored.length;
        ++state.next_line;
    }
    set_cursor(state.search.match_row, state.search.match_col);
}
