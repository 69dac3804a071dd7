// The navigation targets: where PgDn, PgUp, Up, Down, Home, End and the page
// jump want the page to begin, each kept inside the document by one clamp.
//
// Line indexes are 16-bit and every wanted top line is compared as a signed
// 16-bit number: a target above the document's first line comes out negative
// and is pulled back to 0.
#include "viewer.h"

namespace {

// A line index moved by `delta` lines, wrapped to 16 bits and read as signed.
int16_t moved(uint16_t line, int delta) { return static_cast<int16_t>(line + delta); }

}  // namespace

uint16_t clamp_top_line(int16_t wanted) {
    if (wanted >= static_cast<int16_t>(state.line_count)) return state.top_line;
    if (wanted < 0) return 0;
    return static_cast<uint16_t>(wanted);
}

// PgDn, PgUp and Down start from next_line, the line after the last one
// drawn; Up starts from the top line of the page on screen.
uint16_t next_page_top() { return clamp_top_line(static_cast<int16_t>(state.next_line)); }

uint16_t previous_page_top() {
    int16_t top = moved(state.next_line, -page_length);
    if (top <= 0) return 0;
    return clamp_top_line(moved(static_cast<uint16_t>(top), -page_length));
}

uint16_t line_up_top() { return clamp_top_line(moved(state.top_line, -1)); }

uint16_t line_down_top() { return clamp_top_line(moved(state.next_line, 1 - page_length)); }

Navigation navigation_target(uint8_t scan_code) {
    switch (scan_code) {
        case pc::scan::page_down: return Navigation{next_page_top(), true};
        case pc::scan::page_up: return Navigation{previous_page_top(), true};
        case pc::scan::up: return Navigation{line_up_top(), true};
        case pc::scan::down: return Navigation{line_down_top(), true};
        case pc::scan::home: return Navigation{0, true};
        case pc::scan::end: return Navigation{clamp_top_line(moved(state.line_count, -page_length)), true};
        default: return Navigation{0, false};
    }
}

// Page 0, like a page past the end, keeps the page on screen.
uint16_t page_to_top_line(uint16_t page) {
    if (page == 0) return state.top_line;
    uint16_t first_line = static_cast<uint16_t>((page - 1) * page_length);
    return clamp_top_line(static_cast<int16_t>(first_line));
}
