// SGR mouse reports as the counters of a mouse driver: presses per button,
// the buttons' state when read, and vertical motion in mickeys; a left
// press waits for its release or the hold before the viewer may read it.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "input_decoder.h"

namespace {

using term::InputEvent;
using term::MouseCounters;

constexpr int16_t notch = MouseCounters::mickeys_per_step;

constexpr int64_t hold = MouseCounters::hold_ms;

struct Reading {
    uint16_t left_presses;
    uint16_t right_presses;
    uint16_t buttons;  // as function 05h gives them, bit 0 left, bit 1 right
    int16_t motion;
};

Reading read_counters(MouseCounters& mouse) {
    platform::ButtonPress left = mouse.button_press(0);
    platform::ButtonPress right = mouse.button_press(1);
    EXPECT_EQ(left.buttons, right.buttons);
    return Reading{left.presses, right.presses, left.buttons, mouse.vertical_motion()};
}

// Feeds the bytes through the key decoder (split in two at `split`) and
// applies every report at time 0, then reads the counters as the viewer
// does, `read_at` milliseconds later.
Reading read_after(const std::string& bytes, size_t split, int64_t read_at) {
    term::KeyDecoder decoder;
    std::deque<InputEvent> events;
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), split, events);
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()) + split, bytes.size() - split, events);
    MouseCounters mouse;
    for (const InputEvent& event : events)
        if (event.kind == InputEvent::Kind::mouse) mouse.apply(event.mouse, 0);
    mouse.settle_held(read_at);
    return read_counters(mouse);
}

struct MouseCase {
    const char* what;
    std::string bytes;
    int64_t read_at;
    Reading expected;
};

const std::vector<MouseCase> mouse_cases = {
    {"a left press is not read while it may still be a click", "\x1b[<0;10;5M", 0, {0, 0, 0, 0}},
    {"nor a moment before the hold", "\x1b[<0;10;5M", hold - 1, {0, 0, 0, 0}},
    {"a left press still down after the hold is held", "\x1b[<0;10;5M", hold, {1, 0, 1, 0}},
    {"a left press released is a click", "\x1b[<0;10;5M\x1b[<0;10;5m", 0, {1, 0, 0, 0}},
    {"two left clicks count as two presses", "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<0;1;1M\x1b[<0;1;1m", 0, {2, 0, 0, 0}},
    {"a click, then a press not yet decided: the button reads up", "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<0;1;1M", 0,
     {1, 0, 0, 0}},
    {"right press counts at once", "\x1b[<2;40;12M", 0, {0, 1, 2, 0}},
    {"right click", "\x1b[<2;40;12M\x1b[<2;40;12m", 0, {0, 1, 0, 0}},
    {"left and right pressed: the right at once", "\x1b[<0;1;1M\x1b[<2;1;1M", 0, {0, 1, 2, 0}},
    {"left and right both held", "\x1b[<0;1;1M\x1b[<2;1;1M", hold, {1, 1, 3, 0}},
    {"with Shift or Ctrl held it is the same button", "\x1b[<4;1;1M\x1b[<18;1;1M", hold, {1, 1, 3, 0}},
    {"the middle button takes no part", "\x1b[<1;1;1M\x1b[<1;1;1m", hold, {0, 0, 0, 0}},
    {"wheel down one notch", "\x1b[<65;10;10M", 0, {0, 0, 0, notch}},
    {"wheel up one notch", "\x1b[<64;10;10M", 0, {0, 0, 0, static_cast<int16_t>(-notch)}},
    {"wheel sideways is ignored", "\x1b[<66;1;1M\x1b[<67;1;1M", 0, {0, 0, 0, 0}},
    {"a drag down two rows: held at once, and the motion", "\x1b[<0;5;5M\x1b[<32;5;6M\x1b[<32;5;7M", 0,
     {1, 0, 1, static_cast<int16_t>(2 * notch)}},
    {"a drag released before the read: its press and motion, the button up", "\x1b[<0;5;5M\x1b[<32;5;6M\x1b[<0;5;6m", 0,
     {1, 0, 0, notch}},
    {"a drag up one row with the right button", "\x1b[<2;5;5M\x1b[<34;5;4M", 0,
     {0, 1, 2, static_cast<int16_t>(-notch)}},
    {"a sideways drag is no motion and decides nothing", "\x1b[<0;5;5M\x1b[<32;9;5M", 0, {0, 0, 0, 0}},
    {"motion without a button is ignored", "\x1b[<35;5;5M\x1b[<35;5;9M", hold, {0, 0, 0, 0}},
};

TEST(MouseDecoder, ReportsGiveDriverCounters) {
    for (const MouseCase& c : mouse_cases) {
        for (size_t split = 0; split <= c.bytes.size(); ++split) {
            Reading got = read_after(c.bytes, split, c.read_at);
            EXPECT_EQ(got.left_presses, c.expected.left_presses) << c.what << ", split at " << split;
            EXPECT_EQ(got.right_presses, c.expected.right_presses) << c.what << ", split at " << split;
            EXPECT_EQ(got.buttons, c.expected.buttons) << c.what << ", split at " << split;
            EXPECT_EQ(got.motion, c.expected.motion) << c.what << ", split at " << split;
        }
    }
}

// The viewer asks for the left press, finds the button down or up, and
// gives Up or PgDn; each press gives one of them once.
TEST(MouseDecoder, ALeftPressIsDecidedByItsReleaseOrTheHold) {
    MouseCounters mouse;
    // A click: released before the hold is up.
    mouse.apply({0, 1, 1, false}, 1000);
    EXPECT_EQ(mouse.until_held(1000), hold);
    EXPECT_FALSE(mouse.pending());
    mouse.settle_held(1000 + hold - 1);
    mouse.apply({0, 1, 1, true}, 1000 + hold - 1);
    EXPECT_EQ(mouse.until_held(1000 + hold), -1);
    EXPECT_TRUE(mouse.pending());
    platform::ButtonPress click = mouse.button_press(0);
    EXPECT_EQ(click.presses, 1);
    EXPECT_EQ(click.buttons, 0);

    // A held button: the waits count down, the hold decides it, and the
    // release that comes later adds nothing.
    mouse.apply({0, 1, 1, false}, 2000);
    EXPECT_EQ(mouse.until_held(2100), hold - 100);
    EXPECT_EQ(mouse.until_held(2000 + hold + 50), 0);
    mouse.settle_held(2000 + hold);
    EXPECT_EQ(mouse.until_held(2000 + hold), -1);
    platform::ButtonPress held = mouse.button_press(0);
    EXPECT_EQ(held.presses, 1);
    EXPECT_EQ(held.buttons, 1);
    mouse.settle_held(5000);
    mouse.apply({0, 1, 1, true}, 5000);
    platform::ButtonPress after = mouse.button_press(0);
    EXPECT_EQ(after.presses, 0);
    EXPECT_EQ(after.buttons, 0);

    // A press whose release was lost is a click once the next press comes.
    mouse.apply({0, 1, 1, false}, 6000);
    mouse.apply({0, 1, 1, false}, 6100);
    EXPECT_EQ(mouse.button_press(0).presses, 1);
    EXPECT_EQ(mouse.until_held(6100), hold);
}

TEST(MouseDecoder, QueriesStartTheirCountsAgain) {
    MouseCounters mouse;
    mouse.apply({0, 1, 1, false}, 0);
    mouse.apply({65, 1, 1, false}, 0);
    mouse.settle_held(hold);
    EXPECT_EQ(mouse.button_press(0).presses, 1);
    EXPECT_EQ(mouse.button_press(0).presses, 0);
    // The button is still held although its count was read.
    EXPECT_EQ(mouse.button_press(0).buttons, 1);
    EXPECT_EQ(mouse.vertical_motion(), notch);
    EXPECT_EQ(mouse.vertical_motion(), 0);
    // Reading the left button leaves the right one's count alone.
    mouse.apply({2, 1, 1, false}, hold);
    EXPECT_EQ(mouse.button_press(0).presses, 0);
    EXPECT_EQ(mouse.button_press(1).presses, 1);
}

TEST(MouseDecoder, ApplyTellsWhichReportsMoved) {
    MouseCounters mouse;
    EXPECT_FALSE(mouse.apply({0, 1, 1, false}, 0));
    EXPECT_TRUE(mouse.apply({32, 1, 2, false}, 0));
    EXPECT_FALSE(mouse.apply({32, 4, 2, false}, 0));
    EXPECT_FALSE(mouse.apply({0, 4, 2, true}, 0));
    EXPECT_TRUE(mouse.apply({64, 4, 2, false}, 0));
}

TEST(MouseDecoder, MotionSaturates) {
    MouseCounters mouse;
    mouse.apply({0, 1, 1, false}, 0);
    for (int i = 0; i < 10; ++i) mouse.apply({32, 1, static_cast<uint16_t>(i % 2 ? 1 : 9000), false}, 0);
    mouse.apply({32, 1, 9000, false}, 0);
    EXPECT_EQ(mouse.vertical_motion(), 32767);
}

}  // namespace
