// The event source: the mouse driver's detection, its queries, and the wait
// for the next key or mouse action.
//
// Keys and mouse actions leave wait_event as one kind of value, a KeyCode, so
// that nothing behind it knows where a code came from.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint16_t left_button = 0;          // mouse function 05h, button number
constexpr uint16_t right_button = 1;
constexpr uint16_t left_button_down = 0x01;  // bit 0 of the button state
// Motion of at most this many units between two reads of the counters is
// dropped, so a resting hand does not scroll the page.
constexpr int16_t motion_threshold = 10;
constexpr KeyCode extended_key(uint8_t scan_code) { return scan_code; }

constexpr KeyCode ordinary_key(uint8_t character) {
    return static_cast<KeyCode>(keys::ordinary << 8 | character);
}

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
