// The disk copy (Alt-F) and the printer copy (Alt-H) of the whole document,
// and the write check that the raw hard copy of /h shares with them.
//
// Both copies write the same text: every line with each TAB as eight
// blanks, and CR LF behind it. A write that DOS reports as failed, or that
// moves fewer bytes than it was given (a full disk), leaves a copy that is
// not the document: the run then ends with "DOS Write Error." rather than
// leaving a short copy behind without a word.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint8_t prompt_row = 10;
constexpr uint8_t copy_prompt_column = 5;
constexpr uint8_t printer_prompt_column = 29;

// The message stays behind the prompt; the screen is left as it is.
[[noreturn]] void write_error_ending() {
    write_stdout(state.write_error_text, sizeof state.write_error_text);
    exit_viewer();
}

// Either prompt leaves the page on screen to be drawn again; the first
// key without a command after it only does that.
CopyOutcome prompt_closed(KeyCode answer, bool written) {
    state.redraw = 1;
    state.keep_position = 1;
    return CopyOutcome{answer, written};
}

}  // namespace

void write_all_or_end(uint16_t handle, const void* bytes, uint16_t count) {
    platform::WriteResult result = platform::write_handle(handle, bytes, count);
    if (result.failed || result.written != count) write_error_ending();
}

void write_document(uint16_t handle) {
    const uint8_t* line = line_address(0);
    while (state.next_line < state.line_count) {
        StoredLine stored = line_length(line);
        ExpandedLine expanded = expand_tabs(stored.text, stored.length);
        ++state.next_line;
        if (expanded.length != 0) write_all_or_end(handle, expand_buffer(), expanded.length);
        write_all_or_end(handle, state.line_end, sizeof state.line_end);
        line = expanded.next;
    }
}

CopyOutcome clone_to_disk() {
    clear_text_area();
    set_cursor(prompt_row, copy_prompt_column);
    write_stdout(state.copy_prompt, sizeof state.copy_prompt);
    KeyCode answer = wait_event();
    if (!confirms(answer)) return prompt_closed(answer, false);
    platform::CreateResult created = platform::create_file(state.stored_name);
    if (created.failed) write_error_ending();
    uint16_t copy_handle = created.handle;
    state.next_line = 0;
    write_document(copy_handle);
    platform::close_file(copy_handle);
    return prompt_closed(answer, true);
}

// The answer comes back with its low byte ORed with 20h, so it is never Esc
// and never a navigation key: declining the printer never leaves the page.
CopyOutcome print_document() {
    clear_text_area();
    set_cursor(prompt_row, printer_prompt_column);
    write_stdout(state.printer_prompt, sizeof state.printer_prompt);
    KeyCode answer = static_cast<KeyCode>(wait_event() | case_bit);
    if (!confirms(answer)) return prompt_closed(answer, false);
    state.next_line = 0;
    write_document(pc::standard_printer_handle);
    return prompt_closed(answer, true);
}
