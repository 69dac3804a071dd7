// The event source, the dispatch of one event, and the navigation targets.
//
// Keys and mouse actions leave wait_event as one kind of value, a KeyCode, so
// that nothing behind it knows where a code came from. Line indexes are 16-bit
// and every wanted top line is compared as a signed 16-bit number: a target
// above the document's first line comes out negative and is pulled back to 0.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint16_t left_button = 0;          // mouse function 05h, button number
constexpr uint16_t right_button = 1;
constexpr uint16_t left_button_down = 0x01;  // bit 0 of the button state
// Motion of at most this many units between two reads of the counters is
// dropped, so a resting hand does not scroll the page.
constexpr int16_t motion_threshold = 10;
// A failed F2 or F3 search can hand back this value; it stands for line 0.
constexpr uint16_t no_line = 0xFFFF;

constexpr KeyCode extended_key(uint8_t scan_code) { return scan_code; }

constexpr KeyCode ordinary_key(uint8_t character) {
    return static_cast<KeyCode>(keys::ordinary << 8 | character);
}

// Every wanted top line that an event leaves passes through here.
void store_wanted_top(uint16_t line) { state.next_line = line == no_line ? 0 : line; }

// A line index moved by `delta` lines, wrapped to 16 bits and read as signed.
int16_t moved(uint16_t line, int delta) { return static_cast<int16_t>(line + delta); }

// The mouse's answer to one pass, or 0 when it has nothing to report. The
// left button is asked first and the motion last; a query that reports
// something leaves the later counters untouched for the next pass.
KeyCode mouse_event() {
    platform::ButtonPress left = platform::mouse_button_press(left_button);
    if (left.presses != 0) {
        return extended_key((left.buttons & left_button_down) ? pc::scan::up : pc::scan::page_down);
    }
    if (platform::mouse_button_press(right_button).presses != 0) return extended_key(keys::escape);
    int16_t motion = platform::mouse_vertical_motion();
    if (motion > motion_threshold) return extended_key(pc::scan::down);
    if (motion < -motion_threshold) return extended_key(pc::scan::up);
    return 0;
}

// The target of a navigation key, and whether the scan code is one.
struct Navigation {
    uint16_t top;
    bool is_navigation;
};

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

}  // namespace

void detect_mouse() {
    if (!platform::mouse_reset()) return;
    state.has_mouse = 1;
    // Whatever the hand did before the run starts does not scroll the page.
    platform::mouse_vertical_motion();
}

KeyCode wait_event() {
    for (;;) {
        if (platform::key_waiting()) {
            uint8_t character = platform::raw_key_input();
            if (character != 0) return ordinary_key(character);
            return extended_key(platform::raw_key_input());
        }
        if (state.has_mouse != 1) continue;
        KeyCode mouse = mouse_event();
        if (mouse != 0) return mouse;
    }
}

bool handle_event() {
    state.redraw = 1;
    CommandResult command = handle_command_key(wait_event());
    if (command.search_requested) {
        store_wanted_top(search_document());
        return false;
    }
    KeyCode key = command.key;
    clear_match();
    if (low_byte(key) == keys::escape) return true;

    if (state.pause_mode == 1) {
        // The page on screen holds the last line: this event ends the run.
        if (state.next_line >= state.line_count) clear_and_exit();
        store_wanted_top(next_page_top());
        return false;
    }

    if (high_byte(key) != 0) {
        if (state.keep_position == 1) {
            // The first key after a prompt command only brings the page back.
            state.keep_position = 0;
            store_wanted_top(state.top_line);
        } else {
            state.redraw = 0;
            store_wanted_top(jump_to_page(low_byte(key)));
        }
        return false;
    }

    Navigation target = navigation_target(low_byte(key));
    if (target.is_navigation) {
        store_wanted_top(target.top);
        return false;
    }
    if (state.keep_position == 1) {
        state.keep_position = 0;
    } else {
        state.redraw = 0;
    }
    store_wanted_top(state.top_line);
    return false;
}

void clear_match() {
    state.search.match_row = 0;
    state.search.match_col = 0;
    state.search.wrap_end = 0;
    state.search.highlight_on = 0;
}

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
