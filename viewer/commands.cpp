// The dispatch of one event, and the command keys: find, repeat find, the
// chapter jump, help and the copies.
//
// Every event outside pause mode passes through handle_command_key before
// handle_event looks at it. A command either asks for a search, which
// handle_event runs in the same event, or says what handle_event is to do
// next: act on a key (the key itself, or the answer to a prompt), act as on
// a key without a meaning once a command has run to its end, or act as on a
// character without a command when the find prompt was left empty.
#include "viewer.h"

namespace {

constexpr uint8_t find_prompt_column = 34;
constexpr uint8_t find_input_column = 40;  // right after the colon of " Find:"
constexpr uint8_t chapter_heading_mark = 0x00;
constexpr uint8_t f3_mark = 0xFF;

constexpr CommandResult search(KeyCode key) { return CommandResult{key, CommandAction::search}; }
constexpr CommandResult act_on(KeyCode key) { return CommandResult{key, CommandAction::act_on_key}; }

// The prompt reads the keyboard alone. Esc ends the input just as Enter
// does: what was typed before it is searched.
CommandResult find_prompt(KeyCode key) {
    set_status_cursor(find_prompt_column);
    write_stdout(state.find_prompt, sizeof state.find_prompt);
    restore_cursor_shape();
    set_status_cursor(find_input_column);
    read_field(&state.search.find_field.max_length);
    hide_cursor();
    draw_status_line();
    if (state.search.find_field.typed_length == 0) return CommandResult{key, CommandAction::nothing_typed};
    lowercase_pattern();
    set_up_search();
    return search(key);
}

CommandResult marker_search(KeyCode key, uint8_t marker) {
    start_marker_search(marker);
    set_up_search();
    return search(key);
}

// A copy that was written leaves no key; a declined prompt leaves its answer.
CommandResult copy_prompt_closed(CopyOutcome outcome) {
    if (outcome.written) return CommandResult{outcome.answer, CommandAction::command_done};
    return act_on(outcome.answer);
}

// An ordinary character that is no command. The first after a prompt
// command only brings the page back; otherwise a digit opens the page
// prompt and any other character leaves the page on screen.
void character_without_command(CommandResult command) {
    if (state.keep_position == 1) {
        state.keep_position = 0;
        state.next_line = state.top_line;
        return;
    }
    PageJump jump = command.action == CommandAction::nothing_typed ? PageJump{stay_on_page(), false}
                                                                  : jump_to_page(low_byte(command.key));
    state.redraw = jump.jumped;
    state.next_line = jump.top;
}

}  // namespace

CommandResult handle_command_key(KeyCode key) {
    if (high_byte(key) != 0) {
        uint8_t character = upper_case(low_byte(key));
        key = static_cast<KeyCode>((key & 0xFF00) | character);
        if (character == 'F') return find_prompt(key);
        if (character == 'R') return search(key);
        return act_on(key);
    }

    switch (low_byte(key)) {
        case pc::scan::f7: return find_prompt(key);
        case pc::scan::f8: return search(key);
        case pc::scan::f2: return marker_search(key, chapter_heading_mark);
        case pc::scan::f3: return marker_search(key, f3_mark);
        case pc::scan::f1:
            show_help();
            return CommandResult{key, CommandAction::command_done};
        case pc::scan::alt_f: return copy_prompt_closed(clone_to_disk());
        case pc::scan::alt_h: return copy_prompt_closed(print_document());
        default: return act_on(key);
    }
}

bool handle_event() {
    state.redraw = 1;
    KeyCode key = wait_event();
    // In pause mode no key is a command: Esc ends the run, and every other
    // event shows the next page, or ends the run once the page on screen
    // holds the last line.
    CommandResult command = state.pause_mode == 1 ? act_on(key) : handle_command_key(key);
    if (command.action == CommandAction::search) {
        state.next_line = search_document();
        return false;
    }
    clear_match();
    key = command.key;
    if (command.action != CommandAction::command_done) {
        if (low_byte(key) == keys::escape) return true;
        if (state.pause_mode == 1) {
            if (state.next_line >= state.line_count) clear_and_exit();
            state.next_line = next_page_top();
            return false;
        }
        if (high_byte(key) != 0) {
            character_without_command(command);
            return false;
        }
        Navigation target = navigation_target(low_byte(key));
        if (target.is_navigation) {
            state.next_line = target.top;
            return false;
        }
    }
    // A key without a meaning draws nothing, except as the first key after
    // a prompt command, which brings the page back; so does the end of help
    // or of a copy.
    if (state.keep_position == 1) {
        state.keep_position = 0;
    } else {
        state.redraw = 0;
    }
    state.next_line = state.top_line;
    return false;
}
