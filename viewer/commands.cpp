// The command keys: find, repeat find, the chapter jump, help and the copies.
//
// Every event passes through here before handle_event looks at it. A command
// either asks for a search, which handle_event runs in the same event, or
// hands back a key code that handle_event treats like any key: the answer
// to a prompt, 0000h for "no key", or the key itself.
#include "viewer.h"

namespace {

constexpr uint8_t find_prompt_column = 34;
constexpr uint8_t find_input_column = 40;  // right after the colon of " Find:"
constexpr uint8_t chapter_heading_mark = 0x00;
constexpr uint8_t f3_mark = 0xFF;
// A failed F2 or F3 search can hand back this value; it stands for line 0.
constexpr uint16_t no_line = 0xFFFF;
// A find prompt left empty hands back an ordinary blank, a key without a
// command, so that the page on screen is left alone.
constexpr KeyCode ordinary_blank = keys::ordinary << 8 | ' ';

constexpr CommandResult search(KeyCode key) { return CommandResult{key, true}; }
constexpr CommandResult no_search(KeyCode key) { return CommandResult{key, false}; }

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
    if (state.search.find_field.typed_length == 0) return no_search(ordinary_blank);
    lowercase_pattern();
    set_up_search();
    return search(key);
}

CommandResult marker_search(KeyCode key, uint8_t marker) {
    start_marker_search(marker);
    set_up_search();
    return search(key);
}

// Every wanted top line that an event leaves passes through here.
void store_wanted_top(uint16_t line) { state.next_line = line == no_line ? 0 : line; }

}  // namespace

bool handle_event() {
    state.redraw = 1;
    CommandResult command = handle_command_key(wait_event());
    if (command.search_requested) {
        store_wanted_top(search_document());
        return false;
    }
    KeyCode key = command.key;
    clear_match();
    if (low_byte(key) == keys::escape) return true;

    if (state.pause_mode == 1) {
        // The page on screen holds the last line: this event ends the run.
        if (state.next_line >= state.line_count) clear_and_exit();
        store_wanted_top(next_page_top());
        return false;
    }

    if (high_byte(key) != 0) {
        if (state.keep_position == 1) {
            // The first key after a prompt command only brings the page back.
            state.keep_position = 0;
            store_wanted_top(state.top_line);
        } else {
            state.redraw = 0;
            store_wanted_top(jump_to_page(low_byte(key)));
        }
        return false;
    }

    Navigation target = navigation_target(low_byte(key));
    if (target.is_navigation) {
        store_wanted_top(target.top);
        return false;
    }
    if (state.keep_position == 1) {
        state.keep_position = 0;
    } else {
        state.redraw = 0;
    }
    store_wanted_top(state.top_line);
    return false;
}


CommandResult handle_command_key(KeyCode key) {
    // In pause mode every key pages.
    if (state.pause_mode == 1) return no_search(key);

    if (high_byte(key) != 0) {
        uint8_t character = low_byte(key);
        if (character >= 'a' && character <= 'z') {
            character = static_cast<uint8_t>(character - ('a' - 'A'));
            key = static_cast<KeyCode>((key & 0xFF00) | character);
        }
        if (character == 'F') return find_prompt(key);
        if (character == 'R') return search(key);
        return no_search(key);
    }

    switch (low_byte(key)) {
        case pc::scan::f7: return find_prompt(key);
        case pc::scan::f8: return search(key);
        case pc::scan::f2: return marker_search(key, chapter_heading_mark);
        case pc::scan::f3: return marker_search(key, f3_mark);
        case pc::scan::f1: return no_search(show_help());
        case pc::scan::alt_f: return no_search(clone_to_disk());
        case pc::scan::alt_h: return no_search(print_document());
        default: return no_search(key);
    }
}
