// Code page 437 as the terminal shows it: one Unicode character for each of
// the 256 byte values, so that every cell of the PC screen, control bytes
// included, reaches the terminal as a glyph and never as a control. A
// terminal whose locale is not UTF-8 gets a printable ASCII stand-in instead.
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

// The ASCII stand-in for byte `value`, always printable (20h-7Eh): ASCII as
// it is, the blanks as a blank, the box lines as '-', '|' and '+', the
// arrows as '^', 'v', '<' and '>', and every other glyph as '?'.
char cp437_ascii(uint8_t value);

// What the terminal is sent for a character: its UTF-8 glyph, or where the
// character set is not UTF-8 its ASCII stand-in.
enum class GlyphSet : uint8_t { utf8, ascii };

// Byte `value` as the terminal is sent it in `glyphs`.
std::string_view cp437_glyph(uint8_t value, GlyphSet glyphs);

// The byte whose glyph is `character`, for typed text; -1 when code page 437
// has no such glyph. Printable ASCII maps to itself.
int cp437_byte(char32_t character);

}  // namespace term
