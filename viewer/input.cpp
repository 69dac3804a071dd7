// The counted input field and the page jump built on it.
//
// Both fields, the page number's and the find pattern's, are read by the same
// routine, which takes a field by the address of its first byte: the field
// says itself how many characters it holds and which bytes it accepts.
#include "platform.h"
#include "viewer.h"

namespace {

constexpr uint8_t prompt_column = 44;       // " Page:" covers the end of "#:Page"
constexpr uint8_t first_digit_column = 51;  // the second blank after the colon
constexpr uint8_t digit_value_mask = 0x0F;

// The parts of a field laid out from its first byte: max_length, then
// typed_length, then max_length characters, then the two bounds.
constexpr int typed_length_offset = 1;
constexpr int chars_offset = 2;

bool is_digit(uint8_t character) { return character >= '0' && character <= '9'; }

// The low bound is taken as signed, so with a bound below 80h no byte from
// 80h up passes; the high bound is taken as unsigned.
bool accepted(uint8_t byte, uint8_t lowest, uint8_t highest) {
    return static_cast<int8_t>(byte) >= static_cast<int8_t>(lowest) && byte <= highest;
}

// Backspace: the cursor steps back one column, never past column 0, and the
// blank written there keeps the cell's attribute.
void erase_one_column() {
    platform::CursorState cursor = platform::read_cursor();
    uint8_t column = cursor.column == 0 ? 0 : static_cast<uint8_t>(cursor.column - 1);
    set_cursor(cursor.row, column);
    platform::write_char(' ');
}

// The prompt has closed, whichever way: the status row comes back whole and
// the cursor is hidden again.
void close_prompt() {
    draw_status_line();
    hide_cursor();
}

}  // namespace

bool read_field(uint8_t* field) {
    uint8_t max_length = field[0];
    uint8_t& held = field[typed_length_offset];
    uint8_t* chars = field + chars_offset;
    // The count is kept in the field itself as it changes.
    held = 0;
    for (;;) {
        uint8_t byte = platform::key_input();
        if (byte == keys::backspace) {
            if (held == 0) continue;
            --held;
            erase_one_column();
        } else if (byte == keys::escape) {
            return true;
        } else if (byte == keys::enter) {
            return false;
        } else if (byte == 0) {
            // An extended key: its scan code follows, and both mean nothing here.
            platform::key_input();
        } else if (accepted(byte, chars[max_length], chars[max_length + 1])) {
            chars[held] = byte;
            ++held;
            platform::character_output(byte);
            if (held == max_length) return false;
        }
    }
}

PageJump jump_to_page(uint8_t character) {
    if (!is_digit(character)) return PageJump{stay_on_page(), false};
    // The digit only opens the prompt; the reader types the whole number there.
    restore_cursor_shape();
    show_page_prompt();
    if (read_field(&state.page_field.max_length)) return PageJump{stay_on_page(), false};
    uint16_t top = page_field_to_top();
    close_prompt();
    return PageJump{top, true};
}

uint16_t stay_on_page() {
    int16_t lowered = static_cast<int16_t>(state.next_line - page_length);
    close_prompt();
    return lowered < 0 ? 0 : static_cast<uint16_t>(lowered);
}

void show_page_prompt() {
    set_status_cursor(prompt_column);
    write_stdout(state.page_prompt_text, state.page_prompt_length);
    set_status_cursor(first_digit_column);
}

uint16_t page_field_to_top() {
    const InputField<3>& field = state.page_field;
    if (field.typed_length == 0) return state.top_line;
    state.page_number = 0;
    state.digit_weight = 1;
    for (uint8_t i = field.typed_length; i > 0; --i) {
        state.page_number = static_cast<uint16_t>(
            state.page_number + (field.chars[i - 1] & digit_value_mask) * state.digit_weight);
        state.digit_weight = static_cast<uint16_t>(state.digit_weight * 10);
    }
    return page_to_top_line(state.page_number);
}
