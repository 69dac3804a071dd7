// Find, repeat find and the chapter jump: the search of the embedded document
// and the highlight of its match.
//
// A search makes one circuit of the document: a first pass from the line
// after the origin to the last line and, when that finds nothing and the
// origin was not line 0, one wrap-around pass from line 1 up to the line
// before the origin. Line 0, the date line, is never searched. A repeat goes
// on from what the last search left in the state block, so a repeat after a
// match continues the same circuit.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint8_t highlight_bit = 0x08;      // on colour: the status colours, brighter
constexpr uint8_t monochrome_highlight = 0xF0;

// Whether the whole pattern matches in the line, the line's bytes folded;
// the leftmost offset at which it does goes to match_col. The pattern is
// folded already: lowercase_pattern runs on every typed one, and the markers
// 00h and FFh have no case. The pattern never runs past the end of the line,
// and an empty pattern matches nothing.
bool match_in_line(StoredLine line) {
    int pattern_length = state.search.find_field.typed_length;
    const uint8_t* pattern = state.search.find_field.chars;
    if (pattern_length == 0) return false;
    for (int offset = 0; offset + pattern_length <= line.length; ++offset) {
        int i = 0;
        while (i < pattern_length && lower_case(line.text[offset + i]) == pattern[i]) ++i;
        if (i == pattern_length) {
            state.search.match_col = static_cast<uint8_t>(offset);
            return true;
        }
    }
    return false;
}

// One pass: from the line after search_line for as long as the index stays
// below search_end, but always its first line, and never a line at or past
// the end of the document. True when a line matches; search_line and
// match_col then hold the match.
bool scan_pass() {
    uint16_t index = static_cast<uint16_t>(state.search.search_line + 1);
    if (index >= state.line_count) return false;
    const uint8_t* line = line_address(index);
    for (;;) {
        StoredLine text = line_length(line);
        if (match_in_line(text)) {
            state.search.search_line = index;
            return true;
        }
        ++index;
        if (index >= state.search.search_end || index >= state.line_count) return false;
        line = text.text + text.length;
    }
}

// Gives the first line of the page that holds the match that scan_pass
// recorded, and marks the match for painting.
uint16_t found() {
    uint16_t line = state.search.search_line;
    uint16_t top = page_to_top_line(static_cast<uint16_t>(line / page_length + 1));
    state.search.match_row = static_cast<uint8_t>(line - top);
    set_cursor(state.search.match_row, state.search.match_col);
    state.search.highlight_on = 1;
    state.search.marker_search = 0;
    return top;
}

// Rings the bell and gives the page to show again: the page on screen, or
// after F2 and F3 the page from the line before their origin.
uint16_t not_found() {
    platform::character_output(keys::bell);
    clear_match();
    if (state.search.marker_search == 0) return state.top_line;
    // The marker search moved top_line to its origin, one line past the
    // line of the last match or past the top of the page on screen. From
    // origin 0 there is no line before it: the first page is shown.
    state.search.marker_search = 0;
    if (state.top_line == 0) return 0;
    return static_cast<uint16_t>(state.top_line - 1);
}

}  // namespace

void clear_match() {
    state.search.match_row = 0;
    state.search.match_col = 0;
    state.search.wrap_end = 0;
    state.search.highlight_on = 0;
}

void lowercase_pattern() {
    for (int i = 0; i < state.search.find_field.typed_length; ++i) {
        state.search.find_field.chars[i] = lower_case(state.search.find_field.chars[i]);
    }
}

// A new circuit starts at the origin in top_line: the page on screen for F,
// the origin that start_marker_search chose for F2 and F3. From origin 0 the
// wrap-around flag keeps what it had; only a wrap-around pass clears it.
void set_up_search() {
    state.search.search_end = state.line_count;
    state.search.search_line = state.top_line;
    state.search.wrap_end = state.top_line;
    if (state.top_line != 0) state.search.wrap_pending = 1;
}

// The marker becomes the whole pattern, so a later repeat looks for it too.
// The origin is the line after the current match (or after the top line when
// no match is current), and the first line scanned the one after that.
void start_marker_search(uint8_t marker) {
    state.search.marker_search = 1;
    state.search.find_field.typed_length = 1;
    state.search.find_field.chars[0] = marker;
    uint16_t origin = static_cast<uint16_t>(state.top_line + state.search.match_row + 1);
    if (origin >= state.line_count) origin = 0;
    state.search.wrap_end = origin;
    state.top_line = origin;
}

uint16_t search_document() {
    if (scan_pass()) return found();
    if (state.search.wrap_pending == 1) {
        state.search.search_line = 0;
        state.search.wrap_pending = 0;
        state.search.search_end = state.search.wrap_end;
        if (scan_pass()) return found();
    }
    return not_found();
}

// The cell at which the page shows the byte at match_col: the cells that the
// bytes before it take. The arithmetic is 8-bit, as the field is.
void match_display_column() {
    StoredLine line = line_length(line_address(state.search.search_line));
    uint8_t column = state.search.match_col;
    for (int i = 0; i < state.search.match_col && i < line.length; ++i) {
        column = static_cast<uint8_t>(column + display_cells(line.text[i]) - 1);
    }
    state.search.match_screen_col = column;
}

uint16_t row_offset() { return static_cast<uint16_t>(state.search.match_row * pc::bytes_per_row); }

// The highlight goes straight into video memory in every output mode; only
// attributes change, and only the next page drawing takes them away. A run
// past column 79 goes on at the start of the next row, as a long line does.
void paint_match() {
    if (state.search.highlight_on == 0) return;
    match_display_column();
    uint8_t attribute = state.screen_segment == pc::colour_segment
                            ? static_cast<uint8_t>(state.display.status_attr | highlight_bit)
                            : monochrome_highlight;
    uint16_t segment = state.screen_segment;
    uint16_t offset = static_cast<uint16_t>(row_offset() + 2 * state.search.match_screen_col);
    for (int cell = 0; cell < state.search.find_field.typed_length; ++cell) {
        platform::store_attribute(segment, offset, attribute);
        offset = static_cast<uint16_t>(offset + 2);
    }
}
