// One software interrupt into the BIOS or a driver, with the four general
// registers in and out.
//
// Video BIOSes and mouse drivers are not all careful with registers: some
// scroll routines lose BP or DS, and a driver may use SI and DI freely. So
// every such call names all general registers as changed, keeps BP and DS
// itself, and says that memory may have changed too. A call whose answer is
// not needed keeps all eight registers and DS on the stack instead (36
// bytes), so that the compiled code around it loses none of its values. DOS
// keeps to its own contract and is called more narrowly (dos.cpp).
#pragma once

#include <stdint.h>

namespace dos_platform {

struct Registers {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

template <uint8_t Vector>
inline Registers bios_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "int %4\n\t"
        "popw %%ds\n\t"
        "popl %%ebp"
        : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
        : "i"(Vector)
        : "esi", "edi", "memory", "cc");
    return Registers{ax, bx, cx, dx};
}

// The same call where only the service's effect counts: every register comes
// back as it was.
template <uint8_t Vector>
inline void bios_service(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    asm volatile(
        "pushal\n\t"
        "pushw %%ds\n\t"
        "int %4\n\t"
        "popw %%ds\n\t"
        "popal"
        :
        : "a"(ax), "b"(bx), "c"(cx), "d"(dx), "i"(Vector)
        : "memory", "cc");
}

constexpr uint16_t high(uint8_t value) { return static_cast<uint16_t>(value << 8); }
constexpr uint8_t high_of(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
constexpr uint8_t low_of(uint16_t word) { return static_cast<uint8_t>(word); }
constexpr uint16_t pair(uint8_t high_byte, uint8_t low_byte) {
    return static_cast<uint16_t>(high_byte << 8 | low_byte);
}

}  // namespace dos_platform
