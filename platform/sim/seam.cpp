// platform/platform.h over the current PcModel, with the plain forwards of
// pc_forwards.cpp. Each operation is one model call; when the model says
// that the run has ended, the operation jumps back to the runner instead of
// returning into the viewer. Nothing in these functions has a destructor,
// so the jump leaves nothing behind.
#include "seam.h"

#include <setjmp.h>

#include <cstdio>
#include <cstdlib>

#include "pc.h"
#include "pc_forwards.h"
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

PcModel& forwarded_model() { return model(); }
void before_screen_write() {}
void after_model_call() { stop_if_finished(); }

}  // namespace sim

namespace platform {

using sim::model;
using sim::stop_if_finished;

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

const uint8_t* document_lines() { return sim::bound.document_lines; }
const uint8_t* document_end() { return sim::bound.document_end; }

bool mouse_reset() {
    bool installed = model().mouse_reset() == pc::mouse_driver_installed;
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
