// Video memory, the video BIOS, the equipment word and the adapter ports.
#include "bios_call.h"
#include "pc.h"
#include "platform.h"

namespace platform {

using dos_platform::bios_call;
using dos_platform::bios_service;
using dos_platform::high;
using dos_platform::high_of;
using dos_platform::low_of;
using dos_platform::pair;

namespace {

constexpr uint8_t video_interrupt = 0x10;
constexpr uint8_t equipment_interrupt = 0x11;

// Video BIOS functions, in AH.
constexpr uint8_t set_cursor_type = 0x01;
constexpr uint8_t set_cursor_place = 0x02;
constexpr uint8_t read_cursor_place = 0x03;
constexpr uint8_t scroll_window_up = 0x06;
constexpr uint8_t write_character_attribute = 0x09;
constexpr uint8_t write_character_only = 0x0A;
constexpr uint8_t set_palette = 0x0B;
constexpr uint8_t alternate_select = 0x12;

constexpr uint8_t display_page_0 = 0;  // BH
constexpr uint8_t border_palette = 0;  // BH of function 0Bh
constexpr uint16_t one_character = 1;  // CX of functions 09h and 0Ah

}  // namespace

// FS is loaded on every store, so nothing needs to keep it between calls and
// the compiled code's own segments stay as they are.
void store_cell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
    uint32_t address = offset;
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%2)"
                 :
                 : "r"(segment), "r"(pair(attribute, character)), "r"(address)
                 : "memory");
}

void store_attribute(uint16_t segment, uint16_t offset, uint8_t attribute) {
    uint32_t address = offset + 1u;
    asm volatile("movw %w0, %%fs\n\tmovb %b1, %%fs:(%2)"
                 :
                 : "r"(segment), "q"(attribute), "r"(address)
                 : "memory");
}

// Kept out of line: the hide and the restore of the cursor each cost less as
// a call than as the whole interrupt sequence.
__attribute__((noinline)) void set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    bios_service<video_interrupt>(high(set_cursor_type), 0, pair(start_line, end_line));
}

void set_cursor_position(uint8_t row, uint8_t column) {
    bios_service<video_interrupt>(high(set_cursor_place), high(display_page_0), 0, pair(row, column));
}

CursorState read_cursor() {
    dos_platform::Registers out = bios_call<video_interrupt>(high(read_cursor_place), high(display_page_0));
    return CursorState{high_of(out.dx), low_of(out.dx), high_of(out.cx), low_of(out.cx)};
}

void clear_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attribute) {
    // AL 0: the whole window is blanked rather than scrolled.
    bios_service<video_interrupt>(high(scroll_window_up), high(attribute), pair(top, left), pair(bottom, right));
}

void write_char_and_attribute(uint8_t character, uint8_t attribute) {
    bios_service<video_interrupt>(pair(write_character_attribute, character), pair(display_page_0, attribute),
                                  one_character);
}

void write_char(uint8_t character) {
    bios_service<video_interrupt>(pair(write_character_only, character), high(display_page_0), one_character);
}

void set_border_colour(uint8_t colour) {
    bios_service<video_interrupt>(high(set_palette), pair(border_palette, colour));
}

EgaReply ega_information() {
    dos_platform::Registers out =
        bios_call<video_interrupt>(high(alternate_select), pair(0, pc::ega_information_request));
    return EgaReply{high_of(out.bx), low_of(out.bx)};
}

uint16_t equipment_word() { return bios_call<equipment_interrupt>(0).ax; }

uint8_t read_crt_status() {
    uint8_t status;
    asm volatile("inb %w1, %0" : "=a"(status) : "d"(pc::crt_status_port));
    return status;
}

void write_mode_control(uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "d"(pc::mode_control_port));
}

}  // namespace platform
