// The 256 glyphs of code page 437.
#include "cp437.h"

namespace term {

namespace {

// Byte values 00h-1Fh, 7Fh and 80h-FFh; 20h-7Eh are ASCII and map to
// themselves.
constexpr char32_t low_glyphs[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t house = U'\u2302';  // 7Fh

constexpr char32_t high_glyphs[128] = {
    // 80h: accented letters
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 90h
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // A0h
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // B0h: shades and box drawing
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // C0h
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // D0h
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // E0h: Greek letters and mathematics
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // F0h
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The thresholds are the first values that no longer fit: one byte carries 7 bits, two carry 11,
// three carry 16.
constexpr int utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Writes the UTF-8 form of c to out and returns its length. There is no terminating NUL, and out
// must have room for four bytes.
constexpr int encode(char32_t c, char* out) {
    int length = utf8_length(c);
    if (length == 1) {
        out[0] = static_cast<char>(c);
    } else if (length == 2) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (length == 3) {
        // The lead byte takes the top four bits and each later byte six more. The vertical line
        // U+2502 gives E2h, then 80h | 14h = 94h, then 80h | 02h = 82h.
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // No glyph in the tables above comes here, since the highest is U+266B.
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return length;
}

// Expects 0 to 255 and does not check it. Byte B3h, for example, is entry 33h of high_glyphs, the
// fourth in the row marked B0h: U+2502.
constexpr char32_t character_of(int value) {
    if (value < 0x20) return low_glyphs[value];
    if (value < 0x7F) return static_cast<char32_t>(value);
    if (value == 0x7F) return house;
    return high_glyphs[value - 0x80];
}

constexpr char other_glyph = '?';

// The switch must come before the range test below it: BAh, C4h and CDh lie inside B4h-DAh and
// would otherwise become '+' instead of a straight line.
constexpr char ascii_of(int value) {
    if (value >= 0x20 && value < 0x7F) return static_cast<char>(value);
    switch (value) {
    case 0x00: case 0xFF: return ' ';
    case 0x18: case 0x1E: return '^';   // arrow and triangle up
    case 0x19: case 0x1F: return 'v';
    case 0x10: case 0x1A: return '>';
    case 0x11: case 0x1B: return '<';
    case 0xC4: case 0xCD: return '-';   // single and double horizontal lines
    case 0xB3: case 0xBA: return '|';
    default: break;
    }
    // B4h-DAh are the corners, tees and crossings of the box lines.
    if (value >= 0xB4 && value <= 0xDA) return '+';
    return other_glyph;
}

// Each row is as wide as the longest form encode can write. Shorter glyphs leave zeros behind
// them, so a row can only be read together with its length.
struct Utf8Table {
    char bytes[256][4];
    uint8_t lengths[256];
};

constexpr Utf8Table make_table() {
    Utf8Table table{};
    for (int value = 0; value < 256; ++value)
        table.lengths[value] = static_cast<uint8_t>(encode(character_of(value), table.bytes[value]));
    return table;
}

// Being constexpr, the table is built while compiling, and an index outside one of the arrays
// would stop the build.
constexpr Utf8Table utf8_table = make_table();

struct AsciiTable {
    char bytes[256];
};

constexpr AsciiTable make_ascii_table() {
    AsciiTable table{};
    for (int value = 0; value < 256; ++value) table.bytes[value] = ascii_of(value);
    return table;
}

constexpr AsciiTable ascii_table = make_ascii_table();

}  // namespace

char32_t cp437_character(uint8_t value) { return character_of(value); }

// The view points into the static table, so it stays valid for the whole run, but it is not
// NUL-terminated.
std::string_view cp437_utf8(uint8_t value) {
    return std::string_view(utf8_table.bytes[value], utf8_table.lengths[value]);
}

char cp437_ascii(uint8_t value) { return ascii_table.bytes[value]; }

// In the ASCII set the view covers exactly one char of the table; the char after it belongs to the
// next byte value.
std::string_view cp437_glyph(uint8_t value, GlyphSet glyphs) {
    if (glyphs == GlyphSet::ascii) return std::string_view(&ascii_table.bytes[value], 1);
    return cp437_utf8(value);
}

// Searches the glyphs from the lowest byte up: U+00E9 is found at 82h, so 130 comes back. The
// result is never 0, which lets the key decoder take any value above 0 as a key.
int cp437_byte(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
    // 00h and 20h share the blank; a typed blank is 20h, handled above.
    for (int value = 1; value < 256; ++value)
        if (character_of(value) == character) return value;
    // Control characters end here too, U+007F among them, because the tables hold pictures in
    // their places.
    return -1;
}

}  // namespace term
