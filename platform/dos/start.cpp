// The first code of the image, which the jump at 0100h reaches.
//
// DOS starts the program with CS and SS at the program segment prefix and
// the stack pointer at FFFEh, but leaves DS, ES, the direction flag and the
// upper halves of the 32-bit registers as they happen to be. The compiled
// code addresses memory through 32-bit registers and copies structures with
// string instructions from ES, so all four segment registers must name the
// one segment, ESP must be clear above bit 15, and the direction flag clear.
asm(R"(
    .section .text.elm_start,"ax",@progbits
    .globl elm_start
elm_start:
    cld
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl $0xFFFE, %esp
    calll _Z11viewer_mainv
    # viewer_main never returns; should it ever, end the run rather than
    # run into whatever follows.
    movw $0x4C00, %ax
    int $0x21
    .previous
)");
