// Escape sequences to DOS key bytes, and SGR reports to mouse counters.
#include "input_decoder.h"

#include "cp437.h"
#include "pc.h"

namespace term {

namespace {

namespace scan = pc::scan;

constexpr uint8_t esc = 0x1B;
constexpr uint8_t del_character = 0x7F;
constexpr uint8_t backspace = 0x08;
constexpr size_t longest_parameters = 32;

// Mouse report button bits.
constexpr uint16_t button_bits = 0x03;
constexpr uint16_t modifier_bits = 0x1C;   // Shift, Meta, Ctrl
constexpr uint16_t motion_bit = 0x20;
constexpr uint16_t wheel_bit = 0x40;
constexpr uint16_t no_button = 0x03;

// The first number of a parameter string, `fallback` when there is none.
int first_number(const std::string& parameters, int fallback) {
    if (parameters.empty() || parameters[0] < '0' || parameters[0] > '9') return fallback;
    int value = 0;
    for (char c : parameters) {
        if (c < '0' || c > '9') break;
        if (value < 10000) value = value * 10 + (c - '0');
    }
    return value;
}

// "b;x;y" into three numbers; false when the text is not that.
bool three_numbers(const std::string& text, int (&numbers)[3]) {
    int index = 0;
    bool digit_seen = false;
    numbers[0] = numbers[1] = numbers[2] = 0;
    for (char c : text) {
        if (c == ';') {
            if (!digit_seen || ++index > 2) return false;
            digit_seen = false;
        } else if (c >= '0' && c <= '9') {
            if (numbers[index] < 100000) numbers[index] = numbers[index] * 10 + (c - '0');
            digit_seen = true;
        } else {
            return false;
        }
    }
    return index == 2 && digit_seen;
}

// The key of "CSI n ~".
int tilde_key(int number) {
    switch (number) {
    case 1: case 7: return scan::home;
    case 2: return scan::insert;
    case 3: return scan::del;
    case 4: case 8: return scan::end;
    case 5: return scan::page_up;
    case 6: return scan::page_down;
    case 11: case 12: case 13: case 14: case 15: return scan::f1 + (number - 11);
    case 17: case 18: case 19: case 20: case 21: return scan::f6 + (number - 17);
    case 23: return scan::f11;
    case 24: return scan::f12;
    default: return -1;
    }
}

// The key of a final letter, shared by CSI (with or without modifiers)
// and SS3.
int letter_key(uint8_t final_byte) {
    switch (final_byte) {
    case 'A': return scan::up;
    case 'B': return scan::down;
    case 'C': return scan::right;
    case 'D': return scan::left;
    case 'H': return scan::home;
    case 'F': return scan::end;
    case 'P': case 'Q': case 'R': case 'S': return scan::f1 + (final_byte - 'P');
    default: return -1;
    }
}

}  // namespace

void push_key(std::deque<InputEvent>& events, uint8_t character) {
    events.push_back(InputEvent{InputEvent::Kind::key, character, false, {}});
}

void push_extended(std::deque<InputEvent>& events, uint8_t scan_code) {
    push_key(events, 0x00);
    events.push_back(InputEvent{InputEvent::Kind::key, scan_code, true, {}});
}

void KeyDecoder::feed(const uint8_t* bytes, size_t count, std::deque<InputEvent>& events) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t byte = bytes[i];
        switch (state_) {
        case State::ground: ground(byte, events); break;
        case State::escape: escape(byte, events); break;
        case State::csi: csi(byte, events); break;
        case State::ss3: ss3(byte, events); break;
        case State::linux_function:
            // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
            state_ = State::ground;
            if (byte >= 'A' && byte <= 'E') push_extended(events, static_cast<uint8_t>(scan::f1 + (byte - 'A')));
            break;
        case State::utf8: utf8(byte, events); break;
        }
    }
}

void KeyDecoder::ground(uint8_t byte, std::deque<InputEvent>& events) {
    if (byte == esc) {
        state_ = State::escape;
    } else if (byte == del_character || byte == backspace) {
        push_key(events, backspace);
    } else if (byte == 0x00) {
        // On the PC the key that gives NUL is an extended key; a bare 00h
        // would make the viewer take the next byte for a scan code.
        push_extended(events, scan::ctrl_at);
    } else if (byte < 0x80) {
        push_key(events, byte);
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        state_ = State::utf8;
        continuation_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        code_point_ = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
    }
    // Any other byte of 80h and above cannot begin a UTF-8 character and
    // is dropped.
}

void KeyDecoder::utf8(uint8_t byte, std::deque<InputEvent>& events) {
    if ((byte & 0xC0) != 0x80) {
        state_ = State::ground;
        ground(byte, events);
        return;
    }
    code_point_ = code_point_ << 6 | (byte & 0x3F);
    if (--continuation_left_ > 0) return;
    state_ = State::ground;
    // Typed text reaches the viewer in code page 437; a character without a
    // glyph there cannot be typed.
    int value = cp437_byte(code_point_);
    if (value > 0) push_key(events, static_cast<uint8_t>(value));
}

void KeyDecoder::escape(uint8_t byte, std::deque<InputEvent>& events) {
    parameters_.clear();
    overlong_ = false;
    if (byte == '[') {
        state_ = State::csi;
        return;
    }
    if (byte == 'O') {
        state_ = State::ss3;
        return;
    }
    state_ = State::ground;
    // Alt with a letter or a digit comes as ESC and the key; the PC gives
    // 00h and the key's scan code (Alt-F is 00h 21h, Alt-H 00h 23h).
    uint8_t lower = byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + 0x20) : byte;
    if (lower >= 'a' && lower <= 'z') {
        push_extended(events, scan::letters[lower - 'a']);
    } else if (byte >= '1' && byte <= '9') {
        push_extended(events, static_cast<uint8_t>(scan::alt_1 + (byte - '1')));
    } else if (byte == '0') {
        push_extended(events, scan::alt_0);
    } else {
        // Esc followed by anything else is the Esc key, then that key.
        push_key(events, esc);
        if (byte == esc) {
            state_ = State::escape;
        } else {
            ground(byte, events);
        }
    }
}

void KeyDecoder::csi(uint8_t byte, std::deque<InputEvent>& events) {
    if (byte == '[' && parameters_.empty()) {
        state_ = State::linux_function;
    } else if (byte >= 0x20 && byte <= 0x3F) {
        // Parameters and intermediates.
        if (parameters_.size() < longest_parameters) {
            parameters_ += static_cast<char>(byte);
        } else {
            overlong_ = true;
        }
    } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::ground;
        if (!overlong_) dispatch_csi(byte, events);
    } else {
        // A control inside a sequence abandons it; the control itself counts.
        state_ = State::ground;
        ground(byte, events);
    }
}

void KeyDecoder::ss3(uint8_t byte, std::deque<InputEvent>& events) {
    state_ = State::ground;
    int key = letter_key(byte);
    if (key >= 0) {
        push_extended(events, static_cast<uint8_t>(key));
    } else if (byte == 'M') {
        push_key(events, 0x0D);  // Enter on the keypad
    } else if (byte < 0x20) {
        ground(byte, events);
    }
}

void KeyDecoder::dispatch_csi(uint8_t final_byte, std::deque<InputEvent>& events) {
    if (!parameters_.empty() && parameters_[0] == '<') {
        int numbers[3];
        if ((final_byte == 'M' || final_byte == 'm') && three_numbers(parameters_.substr(1), numbers)) {
            MouseReport report{static_cast<uint16_t>(numbers[0] & 0xFFFF),
                               static_cast<uint16_t>(numbers[1] & 0xFFFF),
                               static_cast<uint16_t>(numbers[2] & 0xFFFF), final_byte == 'm'};
            events.push_back(InputEvent{InputEvent::Kind::mouse, 0, false, report});
        }
        return;
    }
    // Replies and reports with a private marker (?, >, =) are no keys.
    if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
    int key = -1;
    if (final_byte == '~') {
        key = tilde_key(first_number(parameters_, 0));
    } else if (final_byte == 'Z') {
        key = scan::back_tab;
    } else {
        // Modified keys ("CSI 1;5A") count as the key itself.
        key = letter_key(final_byte);
    }
    if (key >= 0) push_extended(events, static_cast<uint8_t>(key));
}

void KeyDecoder::expire(std::deque<InputEvent>& events) {
    State held = state_;
    std::string rest = parameters_;
    state_ = State::ground;
    parameters_.clear();
    switch (held) {
    case State::escape:
        push_key(events, esc);
        break;
    case State::ss3:
        // ESC O left alone is Alt-O.
        push_extended(events, scan::letters['o' - 'a']);
        break;
    case State::csi:
    case State::linux_function:
        push_key(events, esc);
        push_key(events, '[');
        if (held == State::linux_function) push_key(events, '[');
        for (char c : rest) push_key(events, static_cast<uint8_t>(c));
        break;
    default:
        break;
    }
}

void MouseCounters::decide_left_press(bool held) {
    if (!left_undecided_) return;
    left_undecided_ = false;
    driver_.add_presses(0, 1);
    if (held) driver_.set_button(0, true);
}

bool MouseCounters::apply(const MouseReport& report, int64_t now_ms) {
    uint16_t code = report.button & static_cast<uint16_t>(~modifier_bits);
    uint16_t button = code & button_bits;
    int row = report.row;
    if (code & wheel_bit) {
        // Buttons 64 and 65 are the wheel up and down; 66 and 67 turn it
        // sideways, which the viewer has no use for.
        if (report.release || button > 1) return false;
        driver_.add_motion(button == 0 ? -mickeys_per_step : mickeys_per_step);
    } else if (code & motion_bit) {
        if (button == no_button) return false;
        bool moved = last_row_ >= 0 && row != last_row_;
        if (moved) driver_.add_motion((row - last_row_) * mickeys_per_step);
        last_row_ = row;
        if (!moved) return false;
        if (button == 0) decide_left_press(true);
    } else if (button == 0) {
        // A release decides the press as a click. So does a new press, for
        // one whose release never came (reporting was off meanwhile); the
        // new one then waits for its own.
        decide_left_press(false);
        driver_.set_button(0, false);
        if (!report.release) {
            left_undecided_ = true;
            left_pressed_at_ = now_ms;
            last_row_ = row;
        }
        return false;
    } else if (button == 2) {
        // The right button counts at once: the viewer reads it as Esc
        // whether it is still down or not.
        if (report.release) {
            driver_.set_button(1, false);
        } else {
            driver_.add_presses(1, 1);
            driver_.set_button(1, true);
            last_row_ = row;
        }
        return false;
    } else {
        // A two-button driver: the middle button takes no part.
        return false;
    }
    return true;
}

void MouseCounters::settle_held(int64_t now_ms) {
    if (left_undecided_ && now_ms - left_pressed_at_ >= hold_ms) decide_left_press(true);
}

int64_t MouseCounters::until_held(int64_t now_ms) const {
    if (!left_undecided_) return -1;
    int64_t left = left_pressed_at_ + hold_ms - now_ms;
    return left > 0 ? left : 0;
}

platform::ButtonPress MouseCounters::button_press(uint16_t button) {
    sim::ButtonReply reply = driver_.take_presses(button);
    return platform::ButtonPress{reply.presses, reply.buttons};
}

int16_t MouseCounters::vertical_motion() { return driver_.take_motion(); }

}  // namespace term
