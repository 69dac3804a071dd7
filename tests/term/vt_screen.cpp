/*
 * Plays a stream of terminal output onto a grid of cells, so that the resulting screen can be
 * compared with the expected one. The stream is split into control sequences, line movements and
 * UTF-8 characters, which all act on a shared cursor, colour pair and scroll region. These carry
 * over from one feed to the next, while the touched marks start afresh each time. Input outside
 * the small accepted set is noted in a list of problems rather than thrown as an error.
 */
#include "vt_screen.h"

#include <stdio.h>

namespace term_test {

namespace {
// The SGR foreground number of each of the PC's sixteen colours, from black,
// blue, green, cyan, red, magenta, brown and grey to their bright forms; a
// background number is 10 more. Written out by hand, so that the renderer's
// own mapping is checked against numbers it did not produce.
constexpr int sgr_foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr int sgr_background_offset = 10;
}  // namespace

// The low four bits pick the foreground and the high four the background: 0x1E gives 93 here and
// 34 + 10 = 44 from background_code.
int foreground_code(uint8_t attribute) { return sgr_foreground[attribute & 0x0F]; }

int background_code(uint8_t attribute) { return sgr_foreground[attribute >> 4] + sgr_background_offset; }

VtScreen::VtScreen(int columns, int rows, bool erase_in_colour)
    : columns_(columns), rows_(rows), cells_(columns * rows), bottom_(rows - 1), erase_in_colour_(erase_in_colour) {}

// Counts a cell once, however often the last feed wrote to it.
int VtScreen::touched_cells() const {
    int count = 0;
    for (const VtCell& c : cells_) count += c.touched;
    return count;
}

void VtScreen::erase(int row, int column) {
    VtCell& c = cell(row, column);
    c.character = U' ';
    // Without erasing in colour the background becomes 49, a number background_code never returns,
    // so a cell that was merely erased can't pass for one painted black, which is 40.
    c.foreground = erase_in_colour_ ? foreground_ : 37;
    c.background = erase_in_colour_ ? background_ : 49;
    c.touched = true;
}

// Copies from the top down so that each row is read before it is overwritten; scroll_down runs the
// other way for the same reason. Whole cells are copied, so a touched mark moves along with its
// character. Rows outside top_ to bottom_ stay as they are.
void VtScreen::scroll_up() {
    for (int r = top_; r < bottom_; ++r)
        for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r + 1, c);
    for (int c = 0; c < columns_; ++c) erase(bottom_, c);
}

void VtScreen::scroll_down() {
    for (int r = bottom_; r > top_; --r)
        for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r - 1, c);
    for (int c = 0; c < columns_; ++c) erase(top_, c);
}

void VtScreen::put(char32_t character) {
    if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
        char text[64];
        snprintf(text, sizeof text, "control character U+%04X sent as text", static_cast<unsigned>(character));
        problems_.push_back(text);
        return;
    }
    // Filling the last column leaves the cursor there, and only the next character wraps. On 80
    // columns the 80th character doesn't scroll the screen, even in the bottom row; the 81st does.
    if (pending_wrap_) {
        pending_wrap_ = false;
        column_ = 0;
        if (row_ == bottom_) {
            scroll_up();
        } else if (row_ < rows_ - 1) {
            ++row_;
        }
    }
    VtCell& c = cell(row_, column_);
    c.character = character;
    c.foreground = foreground_;
    c.background = background_;
    c.touched = true;
    if (column_ == columns_ - 1) {
        pending_wrap_ = true;
    } else {
        ++column_;
    }
}

void VtScreen::control_sequence(const std::string& parameters, char final_byte) {
    std::vector<int> numbers;
    bool is_private = !parameters.empty() && parameters[0] == '?';
    {
        // -1 marks a parameter left out, so that each command can apply its own default: ";5H"
        // gives {-1, 5}, which is row 0, column 4 counted from zero.
        int value = -1;
        for (size_t i = is_private ? 1 : 0; i < parameters.size(); ++i) {
            char ch = parameters[i];
            if (ch >= '0' && ch <= '9') {
                value = (value < 0 ? 0 : value * 10) + (ch - '0');
            } else if (ch == ';') {
                numbers.push_back(value);
                value = -1;
            } else {
                problems_.push_back("odd parameter byte in CSI " + parameters + final_byte);
                return;
            }
        }
        // Pushed even when there were no digits, so the list is never empty and a bare "m" still
        // passes through the colour loop once, as a reset.
        numbers.push_back(value);
    }
    auto number = [&](size_t index, int fallback) {
        return index < numbers.size() && numbers[index] >= 0 ? numbers[index] : fallback;
    };
    // Returns before pending_wrap_ is cleared, so showing or hiding the cursor doesn't disturb a
    // wrap that is due.
    if (is_private) {
        int mode = number(0, 0);
        if (mode == 25 && (final_byte == 'h' || final_byte == 'l')) {
            cursor_visible_ = final_byte == 'h';
        } else {
            problems_.push_back("unexpected private mode " + parameters + final_byte);
        }
        return;
    }
    pending_wrap_ = false;
    switch (final_byte) {
    case 'H':
        row_ = number(0, 1) - 1;
        column_ = number(1, 1) - 1;
        break;
    case 'G':
        column_ = number(0, 1) - 1;
        break;
    case 'J':
        if (number(0, 0) != 2) problems_.push_back("erase other than the whole screen");
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) erase(r, c);
        break;
    case 'K':
        if (number(0, 0) != 0) problems_.push_back("erase other than to the line's end");
        for (int c = column_; c < columns_; ++c) erase(row_, c);
        break;
    case 'X':
        // Stops at the row's end: from column 78 of 80, a count of 5 erases two cells. The cursor
        // stays put.
        for (int c = column_, n = number(0, 1); c < columns_ && n > 0; ++c, --n) erase(row_, c);
        break;
    case 'm':
        for (size_t i = 0; i < numbers.size(); ++i) {
            int code = numbers[i] < 0 ? 0 : numbers[i];
            if (code == 0) {
                // A reset selects grey on black, the same pair that attribute 0x07 maps to.
                foreground_ = 37;
                background_ = 40;
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
                foreground_ = code;
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
                background_ = code;
            } else {
                problems_.push_back("unexpected SGR " + std::to_string(code));
            }
        }
        break;
    case 'r':
        // Rows arrive counted from 1 with both ends included: "2;23" makes top_ 1 and bottom_ 22.
        // With no parameters the region is the whole screen again. The cursor goes to the top left
        // corner either way.
        top_ = number(0, 1) - 1;
        bottom_ = number(1, rows_) - 1;
        row_ = 0;
        column_ = 0;
        break;
    default:
        problems_.push_back(std::string("unexpected CSI final ") + final_byte);
    }
    if (row_ < 0 || row_ >= rows_ || column_ < 0 || column_ >= columns_)
        problems_.push_back("cursor moved off the screen");
}

// Nothing of a half-read sequence or character is kept between calls, so each must lie whole
// within one call's bytes.
void VtScreen::feed(const std::string& bytes) {
    for (VtCell& c : cells_) c.touched = false;
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t byte = static_cast<uint8_t>(bytes[i]);
        if (byte == 0x1B) {
            if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t j = i + 2;
                // Takes in bytes from 20h to 3Fh; the first one beyond that range is the final
                // byte, which names the command.
                while (j < bytes.size() && static_cast<uint8_t>(bytes[j]) >= 0x20 &&
                       static_cast<uint8_t>(bytes[j]) <= 0x3F)
                    ++j;
                if (j >= bytes.size()) {
                    problems_.push_back("unfinished CSI");
                    return;
                }
                control_sequence(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j + 1;
            } else if (i + 1 < bytes.size() && bytes[i + 1] == 'M') {
                // ESC M moves up one row, and in the top row of the region scrolls the region down
                // instead.
                pending_wrap_ = false;
                if (row_ == top_) {
                    scroll_down();
                } else if (row_ > 0) {
                    --row_;
                }
                i += 2;
            } else {
                problems_.push_back("unexpected escape");
                i += 1;
            }
            continue;
        }
        // Moves down but keeps the column. A carriage return has no case of its own, so it reaches
        // put and is noted as a problem.
        if (byte == '\n') {
            pending_wrap_ = false;
            if (row_ == bottom_) {
                scroll_up();
            } else if (row_ < rows_ - 1) {
                ++row_;
            }
            ++i;
            continue;
        }
        // UTF-8.
        char32_t character = byte;
        // The lead byte gives the top bits and the number of bytes to follow, each adding six
        // bits: E2 94 80 goes from 2 to 94h to U+2500.
        int extra = 0;
        if (byte >= 0xF0) {
            character = byte & 0x07;
            extra = 3;
        } else if (byte >= 0xE0) {
            character = byte & 0x0F;
            extra = 2;
        } else if (byte >= 0xC0) {
            character = byte & 0x1F;
            extra = 1;
        } else if (byte >= 0x80) {
            problems_.push_back("a raw byte of 80h or above outside UTF-8");
            ++i;
            continue;
        }
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= bytes.size() || (static_cast<uint8_t>(bytes[i]) & 0xC0) != 0x80) {
                problems_.push_back("broken UTF-8");
                break;
            }
            character = character << 6 | (static_cast<uint8_t>(bytes[i]) & 0x3F);
        }
        put(character);
    }
}

}  // namespace term_test
