// platform/platform.h over the current PcModel. Each operation is one model
// call; when the model says that the run has ended, the operation jumps back
// to the runner instead of returning into the viewer. Nothing in these
// functions has a destructor, so the jump leaves nothing behind.
#include "seam.h"

#include <setjmp.h>

#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace sim {

namespace {
SeamBinding bound;

PcModel& model() { return *bound.model; }

[[noreturn]] void stop_run() {
    if (bound.stop == nullptr) {
        std::fprintf(stderr, "sim seam: the run ended (%s) where no runner can take it back\n",
                     outcome_name(bound.model->outcome()));
        std::abort();
    }
    longjmp(*bound.stop, 1);
}

// After every model call: once the run is over, the viewer goes no further.
void stop_if_finished() {
    if (bound.model->finished()) stop_run();
}
}  // namespace

void bind_seam(const SeamBinding& binding) { bound = binding; }
void unbind_seam() { bound = SeamBinding{}; }

}  // namespace sim

namespace platform {

using sim::model;
using sim::stop_if_finished;

void store_cell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
    model().store_byte(segment, offset, character);
    model().store_byte(segment, static_cast<uint16_t>(offset + 1), attribute);
}

void store_attribute(uint16_t segment, uint16_t offset, uint8_t attribute) {
    model().store_byte(segment, static_cast<uint16_t>(offset + 1), attribute);
}

void set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    model().set_cursor_shape(start_line, end_line);
    stop_if_finished();
}

void set_cursor_position(uint8_t row, uint8_t column) {
    model().set_cursor_position(row, column);
    stop_if_finished();
}

CursorState read_cursor() {
    sim::Cursor c = model().read_cursor();
    stop_if_finished();
    return CursorState{c.row, c.column, c.start_line, c.end_line};
}

void clear_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attribute) {
    model().clear_window(top, left, bottom, right, attribute);
    stop_if_finished();
}

void write_char_and_attribute(uint8_t character, uint8_t attribute) {
    model().write_char_and_attribute(character, attribute);
    stop_if_finished();
}

void write_char(uint8_t character) {
    model().write_char(character);
    stop_if_finished();
}

void set_border_colour(uint8_t colour) {
    model().set_border_colour(colour);
    stop_if_finished();
}

EgaReply ega_information() {
    uint8_t bh = 0x00, bl = 0x10;
    model().ega_information(bh, bl);
    stop_if_finished();
    return EgaReply{bh, bl};
}

uint16_t equipment_word() {
    uint16_t word = model().equipment_word();
    stop_if_finished();
    return word;
}

uint8_t read_crt_status() {
    uint8_t value = model().port_in(0x3DA);
    stop_if_finished();
    return value;
}

void write_mode_control(uint8_t value) {
    model().port_out(0x3D8, value);
    stop_if_finished();
}

void character_output(uint8_t character) {
    model().character_output(character);
    stop_if_finished();
}

bool key_waiting() {
    bool waiting = model().input_status();
    stop_if_finished();
    return waiting;
}

uint8_t raw_key_input() {
    uint8_t byte = model().raw_key_input();
    stop_if_finished();
    return byte;
}

uint8_t key_input() {
    uint8_t byte = model().key_input();
    stop_if_finished();
    return byte;
}

CreateResult create_file(const char* name) {
    // DOS reads the name up to its NUL; so does the model, through a string
    // of its own that the jump below does not skip (it is gone by then).
    sim::CreateReply reply{0, true};
    {
        const char* end = name;
        while (*end != '\0') ++end;
        reply = model().create_file(std::string(name, end));
    }
    stop_if_finished();
    return CreateResult{reply.handle, reply.failed};
}

void close_file(uint16_t handle) {
    model().close_file(handle);
    stop_if_finished();
}

WriteResult write_handle(uint16_t handle, const void* bytes, uint16_t count) {
    sim::WriteReply reply = model().write_handle(handle, static_cast<const uint8_t*>(bytes), count);
    stop_if_finished();
    return WriteResult{reply.written, reply.failed};
}

void end_program(uint8_t exit_code) {
    model().terminate(exit_code);
    sim::stop_run();
}

uint8_t* command_tail_area() { return model().command_tail_area(); }

const uint8_t* document_lines() { return sim::bound.document_lines; }
const uint8_t* document_end() { return sim::bound.document_end; }

bool mouse_reset() {
    bool installed = model().mouse_reset() == 0xFFFF;
    stop_if_finished();
    return installed;
}

ButtonPress mouse_button_press(uint16_t button) {
    sim::ButtonReply reply = model().mouse_button_press(button);
    stop_if_finished();
    return ButtonPress{reply.presses, reply.buttons};
}

int16_t mouse_vertical_motion() {
    int16_t motion = model().mouse_vertical_motion();
    stop_if_finished();
    return motion;
}

}  // namespace platform
