// The command-line switch, and the raw hard copy of /h.
//
// Only the tail's second and third characters are read: "/" and one of s, c,
// p or h in lower case. The first is normally the blank behind the program
// name and is not looked at; whatever follows the switch is ignored, so only
// the first switch counts.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint8_t switch_mark = '/';

// The tail as it stands in the program segment prefix: its length, then the
// text, then CR.
constexpr int tail_length = 0;
constexpr int tail_first = 1;
constexpr int tail_second = 2;
constexpr int tail_third = 3;

[[noreturn]] void show_usage() {
    write_stdout(state.usage_text, state.usage_length);
    write_stdout(state.bad_switch_text, state.bad_switch_length);
    exit_viewer();
}

// The stored bytes go out exactly as stored, TABs and markers included.
// Every write is checked as the Alt-H printout checks its own: a printer
// that fails or takes fewer bytes than sent ends the run with
// "DOS Write Error." instead of passing for a whole printout.
void print_raw_document() {
    state.next_line = 0;
    const uint8_t* line = line_address(0);
    while (state.next_line < state.line_count) {
        StoredLine stored = line_length(line);
        if (stored.length != 0) write_all_or_end(pc::standard_printer_handle, stored.text, stored.length);
        write_all_or_end(pc::standard_printer_handle, state.line_end, sizeof state.line_end);
        ++state.next_line;
        line = stored.text + stored.length;
    }
    write_all_or_end(pc::standard_printer_handle, state.form_feeds, sizeof state.form_feeds);
}

// The screen is never cleared: the prompt stands where the cursor was, and
// the cursor shows behind it.
[[noreturn]] void hard_copy() {
    write_stdout(state.printer_prompt, sizeof state.printer_prompt);
    restore_cursor_shape();
    if (confirms(wait_event())) print_raw_document();
    exit_viewer();
}

}  // namespace

void parse_switches() {
    const uint8_t* tail = platform::command_tail_area();
    uint8_t length = tail[tail_length];
    if (length == 0) return;
    if (length == 1 && tail[tail_first] == ' ') return;
    // The closing CR stands right behind the text, so a short tail fails
    // one of these tests before anything past it is read.
    if (tail[tail_second] != switch_mark) show_usage();
    switch (tail[tail_third]) {
        case 's': state.direct_video = 0; return;
        case 'c': state.no_retrace_wait = 0; return;
        case 'p':
            state.pause_mode = 1;
            state.direct_video = 0;
            return;
        case 'h': hard_copy();
        default: show_usage();
    }
}
