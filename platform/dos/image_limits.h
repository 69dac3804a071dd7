// Where a deliverable's image ends and its stack begins.
//
// Program segment prefix, image and stack share one 64 KB segment: the image
// runs from 0100h up to the end of the document, and the stack grows down
// from FFFEh toward it. The image builder refuses a document that reaches
// into the room kept for the stack, and the viewer never reads a stored line
// at or above that room, so a wrong line count cannot walk it into the stack.
#pragma once

#include <stdint.h>

namespace dos_image {

// The first byte of the image and the stack pointer that DOS sets from the
// header.
constexpr uint32_t image_origin = 0x0100;
constexpr uint32_t stack_top = 0xFFFE;

// The room kept for the stack. The viewer itself goes about 110 bytes deep
// in the benchmark runs of the real binary in the emulator; 256 leaves room
// for the viewer to grow, and the emulator runner fails any run that goes
// deeper. Interrupts use the caller's stack on top of
// that: the CPU pushes six bytes, a video BIOS or a mouse driver may push a
// few hundred more, and a timer or keyboard interrupt, with whatever
// resident program hooks it, can arrive in the middle of either.
constexpr uint32_t viewer_stack_allowance = 256;
constexpr uint32_t interrupt_stack_margin = 768;
constexpr uint32_t stack_reserve = viewer_stack_allowance + interrupt_stack_margin;

// The document must end at or below this offset.
constexpr uint32_t document_limit = stack_top - stack_reserve;

}  // namespace dos_image
