// What a two-button mouse driver keeps between two queries: the presses of
// each button, the buttons' state and the vertical motion, as INT 33h
// functions 05h and 0Bh give them and start them again. The PC model fills
// them from a test's script, the terminal from its mouse reports.
#pragma once

#include <stdint.h>

namespace sim {

struct ButtonReply {
    uint16_t presses;
    uint16_t buttons;  // bit 0 left, bit 1 right
};

class MouseDriverCounters {
public:
    // Adds `count` presses of button 0 (left) or 1 (right); a counter stops
    // at FFFFh.
    void add_presses(uint16_t button, uint16_t count) {
        uint32_t sum = uint32_t{presses_[button]} + count;
        presses_[button] = static_cast<uint16_t>(sum < 0xFFFF ? sum : 0xFFFF);
    }

    // The button reads as held down, or as released, from now on.
    void set_button(uint16_t button, bool down) {
        uint16_t bit = static_cast<uint16_t>(1u << button);
        buttons_ = down ? static_cast<uint16_t>(buttons_ | bit) : static_cast<uint16_t>(buttons_ & ~bit);
    }

    // Adds motion in mickeys, positive downward; the counter stays within
    // what a signed 16-bit register holds.
    void add_motion(int32_t mickeys) {
        int32_t sum = motion_ + mickeys;
        motion_ = sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum;
    }

    // Function 05h: the presses of `button` since its previous query, and
    // the buttons' state now; that button's count starts again at 0. A
    // button beyond the two has no presses.
    ButtonReply take_presses(uint16_t button) {
        if (button > 1) return ButtonReply{0, buttons_};
        ButtonReply reply{presses_[button], buttons_};
        presses_[button] = 0;
        return reply;
    }

    // Function 0Bh: the motion since the previous read; it starts again at 0.
    int16_t take_motion() {
        int16_t motion = static_cast<int16_t>(motion_);
        motion_ = 0;
        return motion;
    }

    // True while presses or motion wait to be read.
    bool pending() const { return presses_[0] != 0 || presses_[1] != 0 || motion_ != 0; }

private:
    uint16_t presses_[2] = {0, 0};
    uint16_t buttons_ = 0;
    int32_t motion_ = 0;  // never beyond -32768 to 32767
};

}  // namespace sim
