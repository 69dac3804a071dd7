// The mouse driver (INT 33h).
#include "bios_call.h"
#include "platform.h"

namespace platform {

namespace {

constexpr uint8_t mouse_interrupt = 0x33;

// Mouse driver functions, in AX.
constexpr uint16_t reset_function = 0x00;
constexpr uint16_t button_press_function = 0x05;
constexpr uint16_t motion_function = 0x0B;

constexpr uint16_t driver_installed = 0xFFFF;  // AX after a reset

}  // namespace

bool mouse_reset() { return dos_platform::bios_call<mouse_interrupt>(reset_function).ax == driver_installed; }

ButtonPress mouse_button_press(uint16_t button) {
    dos_platform::Registers out = dos_platform::bios_call<mouse_interrupt>(button_press_function, button);
    return ButtonPress{out.bx, out.ax};
}

int16_t mouse_vertical_motion() {
    return static_cast<int16_t>(dos_platform::bios_call<mouse_interrupt>(motion_function).dx);
}

}  // namespace platform
