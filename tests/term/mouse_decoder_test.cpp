// SGR mouse reports as the counters of a mouse driver: presses per button,
// the buttons' state when read, and vertical motion in mickeys.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "input_decoder.h"

namespace {

using term::InputEvent;
using term::MouseCounters;

constexpr int16_t notch = MouseCounters::mickeys_per_step;

struct Reading {
    uint16_t left_presses;
    uint16_t right_presses;
    uint16_t buttons;  // as function 05h gives them, bit 0 left, bit 1 right
    int16_t motion;
};

// Feeds the bytes through the key decoder (split in two at `split`) and
// applies every report, then reads the counters as the viewer does.
Reading read_after(const std::string& bytes, size_t split) {
    term::KeyDecoder decoder;
    std::deque<InputEvent> events;
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), split, events);
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()) + split, bytes.size() - split, events);
    MouseCounters mouse;
    for (const InputEvent& event : events)
        if (event.kind == InputEvent::Kind::mouse) mouse.apply(event.mouse);
    platform::ButtonPress left = mouse.button_press(0);
    platform::ButtonPress right = mouse.button_press(1);
    EXPECT_EQ(left.buttons, right.buttons);
    return Reading{left.presses, right.presses, left.buttons, mouse.vertical_motion()};
}

struct MouseCase {
    const char* what;
    std::string bytes;
    Reading expected;
};

const std::vector<MouseCase> mouse_cases = {
    {"left press, still held", "\x1b[<0;10;5M", {1, 0, 1, 0}},
    {"left press released before the read", "\x1b[<0;10;5M\x1b[<0;10;5m", {1, 0, 0, 0}},
    {"two left clicks count as two presses", "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<0;1;1M\x1b[<0;1;1m", {2, 0, 0, 0}},
    {"right press", "\x1b[<2;40;12M", {0, 1, 2, 0}},
    {"right click", "\x1b[<2;40;12M\x1b[<2;40;12m", {0, 1, 0, 0}},
    {"left and right both held", "\x1b[<0;1;1M\x1b[<2;1;1M", {1, 1, 3, 0}},
    {"with Shift or Ctrl held it is the same button", "\x1b[<4;1;1M\x1b[<18;1;1M", {1, 1, 3, 0}},
    {"the middle button takes no part", "\x1b[<1;1;1M\x1b[<1;1;1m", {0, 0, 0, 0}},
    {"wheel down one notch", "\x1b[<65;10;10M", {0, 0, 0, notch}},
    {"wheel up one notch", "\x1b[<64;10;10M", {0, 0, 0, static_cast<int16_t>(-notch)}},
    {"wheel sideways is ignored", "\x1b[<66;1;1M\x1b[<67;1;1M", {0, 0, 0, 0}},
    {"a drag down two rows with the left button", "\x1b[<0;5;5M\x1b[<32;5;6M\x1b[<32;5;7M",
     {1, 0, 1, static_cast<int16_t>(2 * notch)}},
    {"a drag up one row with the right button", "\x1b[<2;5;5M\x1b[<34;5;4M", {0, 1, 2, static_cast<int16_t>(-notch)}},
    {"a sideways drag is no motion", "\x1b[<0;5;5M\x1b[<32;9;5M", {1, 0, 1, 0}},
    {"motion without a button is ignored", "\x1b[<35;5;5M\x1b[<35;5;9M", {0, 0, 0, 0}},
};

TEST(MouseDecoder, ReportsGiveDriverCounters) {
    for (const MouseCase& c : mouse_cases) {
        for (size_t split = 0; split <= c.bytes.size(); ++split) {
            Reading got = read_after(c.bytes, split);
            EXPECT_EQ(got.left_presses, c.expected.left_presses) << c.what << ", split at " << split;
            EXPECT_EQ(got.right_presses, c.expected.right_presses) << c.what << ", split at " << split;
            EXPECT_EQ(got.buttons, c.expected.buttons) << c.what << ", split at " << split;
            EXPECT_EQ(got.motion, c.expected.motion) << c.what << ", split at " << split;
        }
    }
}

TEST(MouseDecoder, QueriesStartTheirCountsAgain) {
    MouseCounters mouse;
    mouse.apply({0, 1, 1, false});
    mouse.apply({65, 1, 1, false});
    EXPECT_EQ(mouse.button_press(0).presses, 1);
    EXPECT_EQ(mouse.button_press(0).presses, 0);
    // The button is still held although its count was read.
    EXPECT_EQ(mouse.button_press(0).buttons, 1);
    EXPECT_EQ(mouse.vertical_motion(), notch);
    EXPECT_EQ(mouse.vertical_motion(), 0);
    // Reading the left button leaves the right one's count alone.
    mouse.apply({2, 1, 1, false});
    EXPECT_EQ(mouse.button_press(0).presses, 0);
    EXPECT_EQ(mouse.button_press(1).presses, 1);
}

TEST(MouseDecoder, ApplyTellsWhichReportsMoved) {
    MouseCounters mouse;
    EXPECT_FALSE(mouse.apply({0, 1, 1, false}));
    EXPECT_TRUE(mouse.apply({32, 1, 2, false}));
    EXPECT_FALSE(mouse.apply({32, 4, 2, false}));
    EXPECT_FALSE(mouse.apply({0, 4, 2, true}));
    EXPECT_TRUE(mouse.apply({64, 4, 2, false}));
}

TEST(MouseDecoder, MotionSaturates) {
    MouseCounters mouse;
    mouse.apply({0, 1, 1, false});
    for (int i = 0; i < 10; ++i) mouse.apply({32, 1, static_cast<uint16_t>(i % 2 ? 1 : 9000), false});
    mouse.apply({32, 1, 9000, false});
    EXPECT_EQ(mouse.vertical_motion(), 32767);
}

}  // namespace
