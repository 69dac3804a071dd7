// The one door between the viewer and the machine.
//
// Every service that the viewer asks of DOS, the video BIOS, the equipment
// word, video memory, the adapter ports, the program segment prefix and the
// mouse driver is one small function here. Each target links exactly one
// implementation: platform/dos (the real PC), platform/sim (the PC model of
// the tests) or platform/term (a POSIX terminal). There is no dispatch at run
// time, and each result carries only what the viewer relies on.
#pragma once

#include <stdint.h>

namespace platform {

// ---- Video memory --------------------------------------------------------
// Offsets are byte offsets from the start of the segment: the cell of row r,
// column c lies at r * 160 + c * 2, the character first, then the attribute.
// A run of cells goes on from column 79 to column 0 of the next row.

// Stores a character and its attribute into the cell at `offset`.
void store_cell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute);

// Changes only the attribute of the cell at `offset`; the character stays.
void store_attribute(uint16_t segment, uint16_t offset, uint8_t attribute);

// ---- Video BIOS (INT 10h), display page 0 ---------------------------------

// Function 01h. A start line with bit 5 set hides the cursor.
void set_cursor_shape(uint8_t start_line, uint8_t end_line);

// Function 02h.
void set_cursor_position(uint8_t row, uint8_t column);

struct CursorState {
    uint8_t row;
    uint8_t column;
    uint8_t start_line;
    uint8_t end_line;
};

// Function 03h: the cursor's place and shape.
CursorState read_cursor();

// Function 06h with a line count of 0: every cell of the rectangle, both
// corners included, becomes a blank in `attribute`. The cursor stays.
void clear_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attribute);

// Function 09h, count 1: the cell under the cursor takes both; the cursor stays.
void write_char_and_attribute(uint8_t character, uint8_t attribute);

// Function 0Ah, count 1: the cell under the cursor takes the character and
// keeps its attribute; the cursor stays.
void write_char(uint8_t character);

// Function 0Bh, palette 0.
void set_border_colour(uint8_t colour);

struct EgaReply {
    uint8_t display_state;  // 0: colour addressing; anything else: monochrome
    uint8_t memory_size;
};

// Function 12h, subfunction 10h, sent with the display state 0 and 10h in the
// memory-size byte. Without the service both bytes come back as sent.
EgaReply ega_information();

// ---- BIOS equipment word (INT 11h) ---------------------------------------
uint16_t equipment_word();

// ---- Display adapter ports -----------------------------------------------

// Reads the CRT status port 3DAh; bit 3 set means vertical retrace.
uint8_t read_crt_status();

// Writes the CGA mode-control port 3D8h.
void write_mode_control(uint8_t value);

// ---- DOS (INT 21h) --------------------------------------------------------

// Function 02h: the character shows at the cursor and the cursor advances;
// 07h sounds the bell.
void character_output(uint8_t character);

// Function 0Bh: true when a key is waiting (DOS answers FFh).
bool key_waiting();

// Function 07h: waits for a key, no echo, no break check. 00h announces an
// extended key whose scan code the next call gives.
uint8_t raw_key_input();

// Function 08h: as raw_key_input, with DOS's Ctrl-C check.
uint8_t key_input();

struct CreateResult {
    uint16_t handle;
    bool failed;
};

// Function 3Ch, attribute 0: creates `name` (NUL-terminated) in the current
// directory, or empties it when it exists.
CreateResult create_file(const char* name);

// Function 3Eh.
void close_file(uint16_t handle);

struct WriteResult {
    uint16_t written;  // the number of bytes that reached the file or device
    bool failed;
};

// Function 40h: handle 1 is standard output, 4 the standard printer.
WriteResult write_handle(uint16_t handle, const void* bytes, uint16_t count);

// Function 4Ch.
[[noreturn]] void end_program(uint8_t exit_code);

// ---- Program segment prefix ------------------------------------------------

// The 128 bytes at offset 80h: the command tail (a length byte, the text and
// CR) until it has been read, scratch space afterwards.
uint8_t* command_tail_area();

// ---- The image -------------------------------------------------------------

// The first stored line of the document that this image carries, and the
// byte just past its last line: the viewer reads nothing outside the two.
const uint8_t* document_lines();
const uint8_t* document_end();

// ---- Mouse driver (INT 33h) ------------------------------------------------

// Function 00h: true when a driver is installed (status FFFFh).
bool mouse_reset();

struct ButtonPress {
    uint16_t presses;  // presses counted since the previous query of this button
    uint16_t buttons;  // the buttons' state now: bit 0 left, bit 1 right
};

// Function 05h for button 0 (left) or 1 (right); the count starts again at 0.
ButtonPress mouse_button_press(uint16_t button);

// Function 0Bh: vertical motion in mickeys since the previous read, positive
// downward; the counter starts again at 0.
int16_t mouse_vertical_motion();

}  // namespace platform
