// The terminal's input as the PC's keyboard and mouse driver would give it.
//
// KeyDecoder turns the bytes that a terminal sends (xterm-compatible escape
// sequences, the Linux console's, UTF-8 text, SGR mouse reports) into DOS
// key bytes and mouse reports. MouseCounters turns the reports into what a
// mouse driver keeps between two queries (sim::MouseDriverCounters). Both
// are pure: no terminal, no clock; whoever reads the terminal tells the
// decoder when a lone Esc has waited long enough, and the counters what
// time it is.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <string>

#include "mouse_counters.h"
#include "platform.h"

namespace term {

// One SGR (1006) report, "CSI < button ; column ; row M" (press or motion)
// or "... m" (release); column and row count from 1.
struct MouseReport {
    uint16_t button;
    uint16_t column;
    uint16_t row;
    bool release;
};

struct InputEvent {
    enum class Kind : uint8_t { key, mouse };
    Kind kind;
    uint8_t key;         // a DOS key byte
    bool scan_code;      // the byte after 00h: a scan code, not a character
    MouseReport mouse;
};

class KeyDecoder {
public:
    // Decodes the bytes, appending what they complete to `events`. A
    // sequence split over several calls is completed by a later one.
    void feed(const uint8_t* bytes, size_t count, std::deque<InputEvent>& events);

    // True while what came last may still be the start of a longer sequence
    // (an Esc, or an escape sequence not yet complete).
    bool waiting_for_more() const { return state_ != State::ground && state_ != State::utf8; }

    // Nothing more came in time: a lone Esc is the Esc key, and a sequence
    // cut short counts as the keys typed.
    void expire(std::deque<InputEvent>& events);

private:
    enum class State : uint8_t { ground, escape, csi, ss3, linux_function, utf8 };

    void ground(uint8_t byte, std::deque<InputEvent>& events);
    void escape(uint8_t byte, std::deque<InputEvent>& events);
    void csi(uint8_t byte, std::deque<InputEvent>& events);
    void ss3(uint8_t byte, std::deque<InputEvent>& events);
    void utf8(uint8_t byte, std::deque<InputEvent>& events);
    void dispatch_csi(uint8_t final_byte, std::deque<InputEvent>& events);

    State state_ = State::ground;
    std::string parameters_;     // of the escape sequence being read
    bool overlong_ = false;      // more parameters than any key or report has
    char32_t code_point_ = 0;    // of the UTF-8 character being read
    int continuation_left_ = 0;
};

// Appends a key byte (or 00h and a scan code) to `events`.
void push_key(std::deque<InputEvent>& events, uint8_t character);
void push_extended(std::deque<InputEvent>& events, uint8_t scan_code);

// A terminal reports a press the moment it happens, while the button is
// still down, and the viewer reads a left press with the button down as Up:
// every click would be Up. So a left press is held back from the counters
// until it is decided: its release makes it a click (counted, the button up:
// PgDn), and so many milliseconds down without one a held button (counted,
// the button down: Up). Dragging it a row up or down decides it as held at
// once, so that a drag still begins with its Up, as before its rows.
class MouseCounters {
public:
    // One wheel notch, and one row of dragging with a button held, move the
    // mouse this far: just past the viewer's threshold of 10, so that each
    // gives one Up or Down.
    static constexpr int16_t mickeys_per_step = 11;

    // How long a left press stays down before it counts as held.
    static constexpr int64_t hold_ms = 300;

    // Applies one report that came at `now_ms`; true when it changed the
    // motion counter.
    bool apply(const MouseReport& report, int64_t now_ms);

    // Counts a left press that has been down for `hold_ms` at `now_ms` as a
    // held button.
    void settle_held(int64_t now_ms);

    // The milliseconds from `now_ms` until a left press not yet decided
    // counts as held (0 when it is due), or -1 when there is none.
    int64_t until_held(int64_t now_ms) const;

    // INT 33h function 05h for button 0 (left) or 1 (right): the presses
    // since the previous query of that button, and the buttons held now.
    platform::ButtonPress button_press(uint16_t button);

    // INT 33h function 0Bh: vertical motion since the previous read,
    // positive downward.
    int16_t vertical_motion();

    // True while presses or motion wait to be read; a left press not yet
    // decided does not.
    bool pending() const { return driver_.pending(); }

private:
    void decide_left_press(bool held);

    // As the viewer reads them: a left press not yet decided is neither
    // counted nor down.
    sim::MouseDriverCounters driver_;
    bool left_undecided_ = false;
    int64_t left_pressed_at_ = 0;  // when the undecided left press came
    int last_row_ = -1;          // of the last press or drag, -1 before any
};

}  // namespace term
