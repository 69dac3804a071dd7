// The terminal's input as the keyboard and the mouse driver: the queue of
// decoded keys and reports, Ctrl-C as DOS's break, and the driver's
// counters filled from the reports.
#include <signal.h>
#include <time.h>

#include "machine.h"
#include "platform.h"
#include "terminal.h"

namespace term {

namespace {

constexpr int escape_wait_ms = 50;        // a lone Esc is the Esc key after this long
constexpr uint8_t ctrl_c = 0x03;

[[noreturn]] void terminal_gone() { end_by_signal(SIGHUP); }

// Ctrl-C as DOS's break: the program ends at once. DOS leaves its screen as
// it stands; a terminal must not be left raw, so it is restored first.
[[noreturn]] void break_program() {
    write_pending();
    end_by_signal(SIGINT);
}

// Reads what the terminal has, waiting up to `timeout_ms`; an escape
// sequence begun is waited for a moment longer, and a lone Esc is the key.
void read_input(int timeout_ms) {
    uint8_t buffer[512];
    int count = read_terminal(buffer, sizeof buffer, timeout_ms);
    if (count < 0) terminal_gone();
    machine.decoder.feed(buffer, static_cast<size_t>(count), machine.input);
    while (machine.decoder.waiting_for_more()) {
        count = read_terminal(buffer, sizeof buffer, escape_wait_ms);
        if (count < 0) terminal_gone();
        if (count == 0) {
            machine.decoder.expire(machine.input);
        } else {
            machine.decoder.feed(buffer, static_cast<size_t>(count), machine.input);
        }
    }
}

bool key_at_front() { return !machine.input.empty() && machine.input.front().kind == InputEvent::Kind::key; }

bool break_at_front() {
    const InputEvent& event = machine.input.front();
    return event.key == ctrl_c && !event.scan_code;
}

int64_t now_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Mouse reports that came before the next key go into the driver's
// counters. Presses and releases that came together count together, as a
// driver counts between two queries; motion stops the batch, so that each
// wheel notch is read on its own and gives its own line.
void take_mouse_reports(bool stop_at_motion) {
    while (!machine.input.empty() && machine.input.front().kind == InputEvent::Kind::mouse) {
        bool moved = machine.mouse.apply(machine.input.front().mouse, now_ms());
        machine.input.pop_front();
        if (moved && stop_at_motion) return;
    }
}

uint8_t next_key(bool break_check) {
    for (;;) {
        // Again after every wake: a resize or a return from suspension
        // ends the wait without a key and wants its repaint now.
        flush();
        take_mouse_reports(false);
        if (key_at_front()) break;
        read_input(-1);
    }
    if (break_check && break_at_front()) break_program();
    uint8_t key = machine.input.front().key;
    machine.input.pop_front();
    return key;
}

}  // namespace

}  // namespace term

namespace platform {

using term::machine;

bool key_waiting() {
    term::set_mouse_reporting(machine.mouse_installed);
    term::flush();
    // With nothing queued the wait can sleep in the terminal, unless the
    // driver's counters still hold presses or motion that the viewer has
    // not read (it reads them right after this answer), and only until a
    // left press still down becomes a held button.
    if (machine.input.empty())
        term::read_input(machine.mouse.pending() ? 0 : static_cast<int>(machine.mouse.until_held(term::now_ms())));
    term::take_mouse_reports(true);
    machine.mouse.settle_held(term::now_ms());
    if (!term::key_at_front()) return false;
    if (term::break_at_front()) term::break_program();
    return true;
}

uint8_t raw_key_input() {
    term::set_mouse_reporting(machine.mouse_installed);
    return term::next_key(false);
}

uint8_t key_input() {
    // Only the typed prompts read here. The mouse has no part in them, and
    // while reporting is off the terminal's own selection works.
    term::set_mouse_reporting(false);
    return term::next_key(true);
}

bool mouse_reset() {
    // The terminal's mouse reports stand in for a driver, which is taken to
    // be there: a terminal without them simply sends none.
    machine.mouse_installed = true;
    term::set_mouse_reporting(true);
    return true;
}

ButtonPress mouse_button_press(uint16_t button) { return machine.mouse.button_press(button); }

int16_t mouse_vertical_motion() { return machine.mouse.vertical_motion(); }

}  // namespace platform
