// DOS services (INT 21h), the program segment prefix and the image itself.
#include "bios_call.h"
#include "image_limits.h"
#include "platform.h"

namespace platform {

using dos_platform::high;

namespace {

// DOS functions, in AH.
constexpr uint8_t character_output_function = 0x02;
constexpr uint8_t raw_input_function = 0x07;
constexpr uint8_t input_function = 0x08;
constexpr uint8_t input_status_function = 0x0B;
constexpr uint8_t create_function = 0x3C;
constexpr uint8_t close_function = 0x3E;
constexpr uint8_t write_function = 0x40;
constexpr uint8_t terminate_function = 0x4C;

constexpr uint8_t key_is_waiting = 0xFF;   // AL of function 0Bh
constexpr uint16_t normal_attributes = 0;  // CX of function 3Ch

// The program segment prefix is the first 256 bytes of the program's one
// segment; the command tail starts at 80h.
constexpr uint32_t command_tail_offset = 0x80;

struct DosResult {
    uint16_t ax;
    bool failed;  // carry set
};

// DOS changes AX and the flags and keeps every other register. A call loads
// only the registers that its function reads: AX alone, or AX with BX, CX
// and DX.
inline DosResult dos_call(uint16_t ax) {
    bool carry;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(carry) : : "memory");
    return DosResult{ax, carry};
}

inline DosResult dos_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    bool carry;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(carry) : "b"(bx), "c"(cx), "d"(dx) : "memory");
    return DosResult{ax, carry};
}

// Near pointers: DS is the program's segment, so an address is its offset.
inline uint16_t offset_of(const void* pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace

void character_output(uint8_t character) { dos_call(high(character_output_function), 0, 0, character); }

bool key_waiting() { return static_cast<uint8_t>(dos_call(high(input_status_function)).ax) == key_is_waiting; }

uint8_t raw_key_input() { return static_cast<uint8_t>(dos_call(high(raw_input_function)).ax); }

uint8_t key_input() { return static_cast<uint8_t>(dos_call(high(input_function)).ax); }

CreateResult create_file(const char* name) {
    DosResult result = dos_call(high(create_function), 0, normal_attributes, offset_of(name));
    return CreateResult{result.ax, result.failed};
}

void close_file(uint16_t handle) { dos_call(high(close_function), handle, 0, 0); }

WriteResult write_handle(uint16_t handle, const void* bytes, uint16_t count) {
    DosResult result = dos_call(high(write_function), handle, count, offset_of(bytes));
    return WriteResult{result.failed ? static_cast<uint16_t>(0) : result.ax, result.failed};
}

void end_program(uint8_t exit_code) {
    dos_call(static_cast<uint16_t>(high(terminate_function) | exit_code));
    __builtin_unreachable();
}

uint8_t* command_tail_area() { return reinterpret_cast<uint8_t*>(command_tail_offset); }

}  // namespace platform

// The link places this symbol at the end of the viewer's image, where the
// image builder appends the document.
extern "C" const uint8_t elm_document[];

namespace platform {

const uint8_t* document_lines() { return elm_document; }

// The viewer image does not know how long the document behind it is; every
// deliverable shares it byte for byte. What holds for all of them is the
// builder's guarantee that the document ends below the room kept for the
// stack, so that is the bound: a walk that trusts a wrong line count may read
// the free memory of the segment, but never the stack and never beyond the
// segment.
const uint8_t* document_end() { return reinterpret_cast<const uint8_t*>(dos_image::document_limit); }

}  // namespace platform
