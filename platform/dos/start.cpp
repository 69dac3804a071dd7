// The first code of the image, which the jump at 0100h reaches.
//
// DOS starts the program with CS and SS at the program segment prefix and
// the stack pointer at FFFEh, but leaves DS, ES, the direction flag and the
// upper halves of the 32-bit registers as they happen to be. The compiled
// code addresses memory through 32-bit registers and copies structures with
// string instructions from ES, so all four segment registers must name the
// one segment, ESP must be clear above bit 15, and the direction flag clear.
//
// The routine is naked, so the compiler adds nothing around it, and it names
// viewer_main as an operand, so that the link-time optimiser sees the call.
#include "viewer.h"

extern "C" [[gnu::naked, gnu::used, gnu::section(".text.elm_start")]] void elm_start() {
    asm volatile(
        "cld\n\t"
        "movw %%cs, %%ax\n\t"
        "movw %%ax, %%ds\n\t"
        "movw %%ax, %%es\n\t"
        "movw %%ax, %%ss\n\t"
        "movl $0xFFFE, %%esp\n\t"
        "calll %P0\n\t"
        // viewer_main never returns; should it ever, end the run rather
        // than run into whatever follows.
        "movw $0x4C00, %%ax\n\t"
        "int $0x21"
        :
        : "i"(viewer_main));
}
