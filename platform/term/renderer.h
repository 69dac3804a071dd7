// Brings a terminal's screen up to date with the PC's 80x25 text screen.
//
// The renderer remembers what it last sent and writes only what differs:
// the changed cells, with as few cursor moves and colour changes as it can,
// blank runs as erases, and a one-row shift of the text area as the
// terminal's own scroll. Every character goes out as its code page 437
// glyph (or its ASCII stand-in), so no byte of the screen can act as a
// control on the terminal.
#pragma once

#include <stdint.h>

#include <string>

#include "cp437.h"

namespace term {

constexpr int screen_columns = 80;
constexpr int screen_rows = 25;
constexpr int screen_bytes = screen_columns * screen_rows * 2;

// What the PC shows: the 2000 cells of display page 0 (character, then
// attribute, row after row), the cursor, and the border colour, which fills
// whatever of the terminal lies outside the 80x25 cells.
struct ScreenImage {
    const uint8_t* cells;
    uint8_t cursor_row;
    uint8_t cursor_column;
    bool cursor_visible;
    uint8_t border_colour;
};

// The SGR parameters of a PC attribute (blinking off: bit 7 is a bright
// background), e.g. "97;44" for 1Fh.
std::string attribute_parameters(uint8_t attribute);

class ScreenRenderer {
public:
    // `erase_in_colour`: the terminal erases in the background colour in
    // force (back-colour erase, as xterm, tmux and the Linux console do).
    // Without it every cell is written out, blanks included. `glyphs`: how
    // the characters are sent, as the locale's character set allows.
    explicit ScreenRenderer(bool erase_in_colour = true, GlyphSet glyphs = GlyphSet::utf8);

    // Forget what the terminal shows: the next render clears it and draws
    // every cell. After start-up, a resize, or a return from suspension.
    void invalidate();

    // Appends to `out` the bytes that make the terminal show `image`.
    void render(const ScreenImage& image, std::string& out);

    // Appends to `out` the bytes that clear the terminal and show `text`
    // (printable ASCII) alone at its top left, the cursor hidden; the next
    // render draws every cell again.
    void show_notice(const std::string& text, std::string& out);

private:
    void repaint_all(const ScreenImage& image, std::string& out);
    void scroll_text_area(const ScreenImage& image, std::string& out);
    void render_row(const ScreenImage& image, int row, std::string& out);
    void move_to(const ScreenImage& image, int row, int column, std::string& out);
    void set_attribute(uint8_t attribute, std::string& out);
    bool same_row(const uint8_t* a, const uint8_t* b) const;
    bool cell_shown(const uint8_t* cells, int row, int column) const;

    uint8_t shown_[screen_bytes];     // the cells as the terminal has them
    bool row_known_[screen_rows];     // false: the terminal's row is unknown
    bool everything_unknown_;
    int attribute_;                   // the SGR in force, -1 when unknown
    int row_;                         // the terminal's cursor, -1 when unknown
    int column_;
    int cursor_visible_;              // -1 unknown, else 0 or 1
    int border_;                      // -1 unknown
    bool erase_in_colour_;
    GlyphSet glyphs_;
};

}  // namespace term
