// Code page 437 as the terminal shows it: one Unicode character for each of
// the 256 byte values, so that every cell of the PC screen, control bytes
// included, reaches the terminal as a glyph and never as a control.
#pragma once

#include <stdint.h>

#include <string_view>

namespace term {

// The character that shows byte `value`. 00h shows as a blank, as on the
// PC; 01h-1Fh and 7Fh are the PC's pictures (smiling faces, arrows, the
// house), never C0 controls or DEL.
char32_t cp437_character(uint8_t value);

// The same character in UTF-8, one to three bytes.
std::string_view cp437_utf8(uint8_t value);

// The byte whose glyph is `character`, for typed text; -1 when code page 437
// has no such glyph. Printable ASCII maps to itself.
int cp437_byte(char32_t character);

// Appends the UTF-8 form of `character` to `out`; gives the number of bytes.
int encode_utf8(char32_t character, char* out);

}  // namespace term
