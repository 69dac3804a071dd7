// The changed-cells renderer.
#include "renderer.h"

#include <string.h>

namespace term {

namespace {

constexpr int text_rows = 24;     // rows 0-23 scroll as the text area; 24 is the status row
constexpr int row_bytes = screen_columns * 2;

// The PC's colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// grey) as ANSI colour numbers (black, red, green, yellow, blue, magenta,
// cyan, white); the intensity bit picks the bright range.
constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Below this many changed blanks a run is cheaper written than erased.
constexpr int shortest_erase = 4;
// A cursor move costs at least this many bytes; shorter gaps are rewritten.
constexpr int longest_rewritten_gap = 4;

int foreground_code(uint8_t attribute) {
    int colour = attribute & 0x0F;
    return (colour & 8 ? 90 : 30) + ansi_colour[colour & 7];
}

int background_code(uint8_t attribute) {
    int colour = attribute >> 4;
    return (colour & 8 ? 100 : 40) + ansi_colour[colour & 7];
}

// 00h shows as a blank, and FFh is the PC's non-breaking blank.
bool is_blank(uint8_t character) { return character == 0x00 || character == 0x20 || character == 0xFF; }

// Two cells look alike when they hold the same character in the same
// attribute, or are both blank on the same background.
bool look_alike(const uint8_t* a, const uint8_t* b) {
    if (a[0] == b[0] && a[1] == b[1]) return true;
    return is_blank(a[0]) && is_blank(b[0]) && (a[1] >> 4) == (b[1] >> 4);
}

void append_number(std::string& out, int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) out += digits[--count];
}

void append_csi(std::string& out, int value, char final_byte) {
    out += "\x1b[";
    append_number(out, value);
    out += final_byte;
}

uint8_t border_blank_attribute(int border) { return static_cast<uint8_t>(border << 4 | 0x07); }

}  // namespace

std::string attribute_parameters(uint8_t attribute) {
    std::string text;
    append_number(text, foreground_code(attribute));
    text += ';';
    append_number(text, background_code(attribute));
    return text;
}

ScreenRenderer::ScreenRenderer(bool erase_in_colour, GlyphSet glyphs)
    : erase_in_colour_(erase_in_colour), glyphs_(glyphs) {
    invalidate();
}

void ScreenRenderer::invalidate() {
    memset(shown_, 0, sizeof shown_);
    for (bool& known : row_known_) known = false;
    everything_unknown_ = true;
    attribute_ = -1;
    row_ = -1;
    column_ = -1;
    cursor_visible_ = -1;
    border_ = -1;
}

void ScreenRenderer::set_attribute(uint8_t attribute, std::string& out) {
    if (attribute_ == attribute) return;
    out += "\x1b[";
    if (attribute_ < 0) {
        // Whatever the shell left in force (bold, underline) goes first.
        out += "0;";
        out += attribute_parameters(attribute);
    } else if ((attribute_ & 0xF0) == (attribute & 0xF0)) {
        append_number(out, foreground_code(attribute));
    } else if ((attribute_ & 0x0F) == (attribute & 0x0F)) {
        append_number(out, background_code(attribute));
    } else {
        out += attribute_parameters(attribute);
    }
    out += 'm';
    attribute_ = attribute;
}

void ScreenRenderer::move_to(const ScreenImage& image, int row, int column, std::string& out) {
    if (row_ == row && column_ == column) return;
    if (row_ == row && column_ >= 0 && column_ < column && column - column_ <= longest_rewritten_gap) {
        // The cells in between already show what the image holds; sending
        // them again in the colour in force is cheaper than a move.
        const uint8_t* cells = image.cells + row * row_bytes;
        bool rewritable = true;
        for (int c = column_; c < column && rewritable; ++c) {
            uint8_t as_sent[2] = {cells[c * 2], static_cast<uint8_t>(attribute_)};
            rewritable = attribute_ >= 0 && look_alike(as_sent, cells + c * 2) &&
                         cp437_glyph(cells[c * 2], glyphs_).size() == 1;
        }
        if (rewritable) {
            for (int c = column_; c < column; ++c) out += cp437_glyph(cells[c * 2], glyphs_);
            column_ = column;
            return;
        }
    }
    if (row_ == row) {
        append_csi(out, column + 1, 'G');
    } else if (column == 0) {
        if (row == 0) {
            out += "\x1b[H";
        } else {
            append_csi(out, row + 1, 'H');
        }
    } else {
        out += "\x1b[";
        append_number(out, row + 1);
        out += ';';
        append_number(out, column + 1);
        out += 'H';
    }
    row_ = row;
    column_ = column;
}

bool ScreenRenderer::cell_shown(const uint8_t* cells, int row, int column) const {
    if (!row_known_[row]) return false;
    int offset = row * row_bytes + column * 2;
    return look_alike(cells + offset, shown_ + offset);
}

bool ScreenRenderer::same_row(const uint8_t* a, const uint8_t* b) const {
    for (int column = 0; column < screen_columns; ++column)
        if (!look_alike(a + column * 2, b + column * 2)) return false;
    return true;
}

void ScreenRenderer::repaint_all(const ScreenImage& image, std::string& out) {
    border_ = image.border_colour;
    everything_unknown_ = false;
    if (!erase_in_colour_) {
        // The erase leaves the terminal's own colours; every cell is drawn.
        out += "\x1b[0m\x1b[2J";
        attribute_ = -1;
        for (bool& known : row_known_) known = false;
        return;
    }
    // The whole terminal takes the border colour, as the PC's overscan
    // does; the cells are drawn over it.
    uint8_t blank = border_blank_attribute(border_);
    set_attribute(blank, out);
    out += "\x1b[2J";
    for (int cell = 0; cell < screen_columns * screen_rows; ++cell) {
        shown_[cell * 2] = ' ';
        shown_[cell * 2 + 1] = blank;
    }
    for (bool& known : row_known_) known = true;
}

void ScreenRenderer::scroll_text_area(const ScreenImage& image, std::string& out) {
    int unchanged = 0, after_up = 0, after_down = 0;
    for (int row = 0; row < text_rows; ++row) {
        const uint8_t* wanted = image.cells + row * row_bytes;
        if (row_known_[row] && same_row(wanted, shown_ + row * row_bytes)) ++unchanged;
        if (row + 1 < text_rows && row_known_[row + 1] &&
            same_row(wanted, shown_ + (row + 1) * row_bytes))
            ++after_up;
        if (row > 0 && row_known_[row - 1] && same_row(wanted, shown_ + (row - 1) * row_bytes))
            ++after_down;
    }
    // A shift pays for its few bytes only when it saves several rows.
    constexpr int rows_saved_at_least = 3;
    bool up = after_up >= unchanged + rows_saved_at_least && after_up >= after_down;
    bool down = !up && after_down >= unchanged + rows_saved_at_least;
    if (!up && !down) return;

    uint8_t blank = border_blank_attribute(border_);
    set_attribute(blank, out);
    out += "\x1b[1;24r";
    if (up) {
        out += "\x1b[24H\n";
        memmove(shown_, shown_ + row_bytes, (text_rows - 1) * row_bytes);
        memmove(row_known_, row_known_ + 1, (text_rows - 1) * sizeof(bool));
    } else {
        out += "\x1b[H\x1bM";
        memmove(shown_ + row_bytes, shown_, (text_rows - 1) * row_bytes);
        memmove(row_known_ + 1, row_known_, (text_rows - 1) * sizeof(bool));
    }
    // The row that the scroll opens is blank in the colour in force, or in
    // the terminal's own where it does not erase in colour.
    int opened = up ? text_rows - 1 : 0;
    for (int column = 0; column < screen_columns; ++column) {
        shown_[opened * row_bytes + column * 2] = ' ';
        shown_[opened * row_bytes + column * 2 + 1] = blank;
    }
    row_known_[opened] = erase_in_colour_;
    // Resetting the margins homes the cursor.
    out += "\x1b[r";
    row_ = 0;
    column_ = 0;
}

void ScreenRenderer::render_row(const ScreenImage& image, int row, std::string& out) {
    const uint8_t* cells = image.cells + row * row_bytes;
    uint8_t* shown = shown_ + row * row_bytes;
    int column = 0;
    while (column < screen_columns) {
        if (cell_shown(image.cells, row, column)) {
            ++column;
            continue;
        }
        const uint8_t* cell = cells + column * 2;
        uint8_t attribute = cell[1];
        if (erase_in_colour_ && is_blank(cell[0])) {
            int run = 0, changed = 0;
            while (column + run < screen_columns && is_blank(cells[(column + run) * 2]) &&
                   (cells[(column + run) * 2 + 1] >> 4) == (attribute >> 4)) {
                if (!cell_shown(image.cells, row, column + run)) ++changed;
                ++run;
            }
            bool to_row_end = column + run == screen_columns;
            bool to_border = to_row_end && (attribute >> 4) == border_;
            if (changed >= shortest_erase || (to_border && changed > 1)) {
                move_to(image, row, column, out);
                set_attribute(attribute, out);
                if (to_border) {
                    // Erasing to the line's end also paints what lies right
                    // of column 79, which shows the border colour.
                    out += "\x1b[K";
                } else {
                    append_csi(out, run, 'X');
                }
                memcpy(shown + column * 2, cell, run * 2);
                column += run;
                continue;
            }
        }
        move_to(image, row, column, out);
        set_attribute(attribute, out);
        out += cp437_glyph(cell[0], glyphs_);
        shown[column * 2] = cell[0];
        shown[column * 2 + 1] = attribute;
        ++column;
        // After the last column the terminal waits to wrap; where its cursor
        // then stands differs from one terminal to another.
        column_ = column < screen_columns ? column : -1;
    }
    row_known_[row] = true;
}

void ScreenRenderer::render(const ScreenImage& image, std::string& out) {
    if (!image.cursor_visible && cursor_visible_ != 0) {
        out += "\x1b[?25l";
        cursor_visible_ = 0;
    }
    if (everything_unknown_ || image.border_colour != border_) {
        repaint_all(image, out);
    } else {
        scroll_text_area(image, out);
    }
    for (int row = 0; row < screen_rows; ++row) render_row(image, row, out);
    if (image.cursor_visible) {
        move_to(image, image.cursor_row, image.cursor_column, out);
        if (cursor_visible_ != 1) {
            out += "\x1b[?25h";
            cursor_visible_ = 1;
        }
    }
}

void ScreenRenderer::show_notice(const std::string& text, std::string& out) {
    invalidate();
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    out += text;
}

}  // namespace term
