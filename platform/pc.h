// The facts of the IBM PC, its BIOS, DOS and the mouse driver that more than
// one side of the seam relies on: the viewer, the DOS platform, the PC model,
// the terminal and the tests all take them from here, so each number is
// written once.
#pragma once

#include <stdint.h>

namespace pc {

// ---- Interrupt vectors -----------------------------------------------------
constexpr uint8_t video_interrupt = 0x10;      // the video BIOS
constexpr uint8_t equipment_interrupt = 0x11;  // the BIOS equipment word
constexpr uint8_t dos_interrupt = 0x21;        // the DOS services
constexpr uint8_t mouse_interrupt = 0x33;      // the mouse driver

// ---- Text-mode video memory ------------------------------------------------
constexpr uint16_t colour_segment = 0xB800;      // CGA, and EGA/VGA in a colour text mode
constexpr uint16_t monochrome_segment = 0xB000;  // MDA, and EGA/VGA on a monochrome display
constexpr uint16_t bytes_per_row = 160;          // 80 cells: a character, then its attribute
constexpr uint16_t video_memory_cells = 8192;    // the whole 16 KB of a text segment

// ---- Display adapter ports -------------------------------------------------
constexpr uint16_t crt_status_port = 0x3DA;
constexpr uint8_t vertical_retrace_bit = 0x08;   // bit 3 of the CRT status
constexpr uint16_t mode_control_port = 0x3D8;    // the CGA's mode-control register
constexpr uint8_t mode_80x25_text_on = 0x09;     // 80x25 text, video on, blinking off

// ---- Video BIOS (INT 10h) and the equipment word (INT 11h) -----------------
constexpr uint8_t hidden_cursor_bit = 0x20;      // bit 5 of the start line hides the cursor

// Function 12h, subfunction 10h: the request goes out with display state 0
// and 10h in the memory-size byte. Without the EGA service both come back as
// sent; an EGA or VGA answers with display state 0 (colour) or 1 (monochrome).
constexpr uint8_t ega_information_request = 0x10;
constexpr uint8_t ega_colour_display = 0;
constexpr uint8_t ega_monochrome_display = 1;

constexpr uint16_t equipment_video_bits = 0x30;  // bits 4 and 5: the initial video mode
constexpr uint16_t equipment_colour_80 = 0x20;   // 10b: 80x25 colour
constexpr uint16_t equipment_monochrome = 0x30;  // 11b: 80x25 monochrome

// ---- DOS (INT 21h) ---------------------------------------------------------
constexpr uint16_t standard_output_handle = 1;
constexpr uint16_t standard_printer_handle = 4;
constexpr uint16_t first_free_handle = 5;        // handles 0 to 4 are open in every program
constexpr uint16_t error_access_denied = 5;      // a create refused, as for a read-only file
constexpr uint16_t error_too_many_open_files = 4;  // no handle left for a create

// ---- Mouse driver (INT 33h) ------------------------------------------------
constexpr uint16_t mouse_driver_installed = 0xFFFF;  // AX after a reset, function 00h
constexpr uint16_t mouse_buttons = 2;                // BX after that reset: the left and the right

// ---- Keyboard scan codes ---------------------------------------------------
// The second byte of an extended key, after the 00h that announces it.
namespace scan {
constexpr uint8_t ctrl_at = 0x03;      // Ctrl-@, the key that gives NUL
constexpr uint8_t back_tab = 0x0F;     // Shift-Tab
constexpr uint8_t alt_f = 0x21;
constexpr uint8_t alt_h = 0x23;
constexpr uint8_t f1 = 0x3B;           // F1 to F10 run on to 44h
constexpr uint8_t f2 = 0x3C;
constexpr uint8_t f3 = 0x3D;
constexpr uint8_t f6 = 0x40;
constexpr uint8_t f7 = 0x41;
constexpr uint8_t f8 = 0x42;
constexpr uint8_t f9 = 0x43;
constexpr uint8_t home = 0x47;
constexpr uint8_t up = 0x48;
constexpr uint8_t page_up = 0x49;
constexpr uint8_t left = 0x4B;
constexpr uint8_t right = 0x4D;
constexpr uint8_t end = 0x4F;
constexpr uint8_t down = 0x50;
constexpr uint8_t page_down = 0x51;
constexpr uint8_t insert = 0x52;
constexpr uint8_t del = 0x53;
constexpr uint8_t alt_1 = 0x78;        // Alt-1 to Alt-9 run on to 80h; Alt-0 is 81h
constexpr uint8_t alt_0 = 0x81;
constexpr uint8_t f11 = 0x85;
constexpr uint8_t f12 = 0x86;

// The letter keys a to z, for Alt with a letter.
constexpr uint8_t letters[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
}  // namespace scan

}  // namespace pc
