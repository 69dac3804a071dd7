// A small terminal for the tests: it interprets the sequences that the
// renderer may send (cursor moves, erases, colours, the scroll region) and
// refuses everything else, so that a test sees both what the terminal would
// show and whether any byte could have acted as an unexpected control.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace term_test {

struct VtCell {
    char32_t character = U' ';
    int foreground = 37;   // SGR code, 30-37 or 90-97
    int background = 40;   // SGR code, 40-47 or 100-107
    bool touched = false;  // written or erased by the last feed
};

class VtScreen {
public:
    // `erase_in_colour`: erases take the background in force (bce);
    // otherwise they leave the terminal's default colours.
    explicit VtScreen(int columns = 80, int rows = 25, bool erase_in_colour = true);

    // Interprets the bytes; anything not understood goes into problems().
    void feed(const std::string& bytes);

    const VtCell& at(int row, int column) const { return cells_[row * columns_ + column]; }
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }
    bool cursor_visible() const { return cursor_visible_; }
    const std::vector<std::string>& problems() const { return problems_; }
    int touched_cells() const;

private:
    void control_sequence(const std::string& parameters, char final_byte);
    void put(char32_t character);
    void scroll_up();
    void scroll_down();
    void erase(int row, int column);
    VtCell& cell(int row, int column) { return cells_[row * columns_ + column]; }

    int columns_, rows_;
    std::vector<VtCell> cells_;
    int row_ = 0, column_ = 0;
    bool pending_wrap_ = false;
    int foreground_ = 37, background_ = 40;
    int top_ = 0, bottom_;
    bool cursor_visible_ = true;
    bool erase_in_colour_;
    std::vector<std::string> problems_;
};

// The PC attribute's colours as the SGR codes the renderer must use.
int foreground_code(uint8_t attribute);
int background_code(uint8_t attribute);

}  // namespace term_test
