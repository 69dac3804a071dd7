// The forwards of platform/platform.h to the model; see pc_forwards.h.
#include "pc_forwards.h"

#include "pc.h"
#include "platform.h"

namespace platform {

using sim::after_model_call;
using sim::before_screen_write;
using sim::forwarded_model;

// Video memory is memory, not a service call: nothing can end the run here.
void store_cell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
    // One hook covers both bytes of the cell. It must run before the first store, so that a hook
    // that brings up a screen has done so by the time the character lands.
    before_screen_write();
    forwarded_model().store_byte(segment, offset, character);
    // The cast wraps the sum within the segment as 16-bit offsets do: offset FFFFh puts the
    // attribute at 0000h.
    forwarded_model().store_byte(segment, static_cast<uint16_t>(offset + 1), attribute);
}

void store_attribute(uint16_t segment, uint16_t offset, uint8_t attribute) {
    before_screen_write();
    forwarded_model().store_byte(segment, static_cast<uint16_t>(offset + 1), attribute);
}

void set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    // Cursor calls change no screen contents, so they skip before_screen_write and run only the
    // hook that follows a service call.
    forwarded_model().set_cursor_shape(start_line, end_line);
    after_model_call();
}

void set_cursor_position(uint8_t row, uint8_t column) {
    forwarded_model().set_cursor_position(row, column);
    after_model_call();
}

CursorState read_cursor() {
    // The reply is held in a local so that after_model_call runs before anything is handed back. A
    // hook that ends the run there keeps the caller from acting on a placeholder.
    sim::Cursor cursor = forwarded_model().read_cursor();
    after_model_call();
    return CursorState{cursor.row, cursor.column, cursor.start_line, cursor.end_line};
}

void clear_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attribute) {
    before_screen_write();
    forwarded_model().clear_window(top, left, bottom, right, attribute);
    after_model_call();
}

void write_char_and_attribute(uint8_t character, uint8_t attribute) {
    before_screen_write();
    forwarded_model().write_char_and_attribute(character, attribute);
    after_model_call();
}

void write_char(uint8_t character) {
    before_screen_write();
    forwarded_model().write_char(character);
    after_model_call();
}

void set_border_colour(uint8_t colour) {
    forwarded_model().set_border_colour(colour);
    after_model_call();
}

EgaReply ega_information() {
    // The request goes out with display state 0 and 10h as the memory size.
    uint8_t display_state = 0, memory_size = pc::ega_information_request;
    // Both bytes go by reference. An adapter without an EGA BIOS leaves them as set above, and the
    // caller sees its own request come back.
    forwarded_model().ega_information(display_state, memory_size);
    after_model_call();
    return EgaReply{display_state, memory_size};
}

uint16_t equipment_word() {
    uint16_t word = forwarded_model().equipment_word();
    after_model_call();
    return word;
}

uint8_t read_crt_status() {
    uint8_t value = forwarded_model().port_in(pc::crt_status_port);
    after_model_call();
    return value;
}

void write_mode_control(uint8_t value) {
    forwarded_model().port_out(pc::mode_control_port, value);
    after_model_call();
}

// Hands out a pointer into the model's PSP. That is memory and not a service call, so no hook runs
// and nothing counts against the call limit.
uint8_t* command_tail_area() { return forwarded_model().command_tail_area(); }

}  // namespace platform
