// The mouse driver (INT 33h).
#include "bios_call.h"
#include "pc.h"
#include "platform.h"

namespace platform {

namespace {

constexpr uint8_t mouse_interrupt = 0x33;

// Mouse driver functions, in AX.
constexpr uint16_t reset_function = 0x00;
constexpr uint16_t button_press_function = 0x05;
constexpr uint16_t motion_function = 0x0B;

// The interrupt vector table starts at 0000:0000, four bytes per vector.
constexpr uint16_t vector_table_segment = 0;
constexpr uint16_t mouse_vector_offset = mouse_interrupt * 4;

// Where no driver was ever loaded the vector may still be 0000:0000, and an
// INT 33h would run whatever lies at address 0. Such a vector means no mouse.
bool mouse_vector_set() {
    uint32_t vector;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:%c2, %0"
                 : "=r"(vector)
                 : "r"(vector_table_segment), "i"(mouse_vector_offset));
    return vector != 0;
}

}  // namespace

bool mouse_reset() {
    return mouse_vector_set() &&
           dos_platform::bios_call<mouse_interrupt>(reset_function).ax == pc::mouse_driver_installed;
}

ButtonPress mouse_button_press(uint16_t button) {
    dos_platform::Registers out = dos_platform::bios_call<mouse_interrupt>(button_press_function, button);
    return ButtonPress{out.bx, out.ax};
}

int16_t mouse_vertical_motion() {
    return static_cast<int16_t>(dos_platform::bios_call<mouse_interrupt>(motion_function).dx);
}

}  // namespace platform
