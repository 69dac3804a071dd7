// Placeholder event source: the keyboard alone, and Esc ends the run.
#include "platform.h"
#include "viewer.h"

void detect_mouse() {}

KeyCode wait_event() {
    for (;;) {
        if (!platform::key_waiting()) continue;
        uint8_t character = platform::raw_key_input();
        if (character != 0) return static_cast<KeyCode>(keys::ordinary << 8 | character);
        return platform::raw_key_input();
    }
}

bool handle_event() {
    state.redraw = 1;
    KeyCode key = wait_event();
    if (low_byte(key) == keys::escape) return true;
    state.redraw = 0;
    state.next_line = state.top_line;
    return false;
}

void clear_match() {
    state.match_row = 0;
    state.match_col = 0;
    state.wrap_end = 0;
    state.highlight_on = 0;
}

uint16_t clamp_top_line(int16_t wanted) {
    if (wanted >= static_cast<int16_t>(state.line_count)) return state.top_line;
    if (wanted < 0) return 0;
    return static_cast<uint16_t>(wanted);
}
uint16_t next_page_top() { return clamp_top_line(static_cast<int16_t>(state.next_line)); }
uint16_t previous_page_top() { return state.top_line; }
uint16_t line_up_top() { return state.top_line; }
uint16_t line_down_top() { return state.top_line; }
