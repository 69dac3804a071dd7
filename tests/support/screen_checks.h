// Checks over a run's screen, shared by the viewer tests. Each reports the
// first cell that differs, with its row and column, rather than a wall of
// mismatches.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>

#include <string>

#include "data_block_init.h"
#include "harness.h"

namespace elmtest {

// The data block as the image starts with it, for its fixed texts.
inline const DataBlock& initial_block() {
    static const DataBlock block = initial_data_block(0, 4);
    return block;
}

// The status texts as the image carries them (79 cells shown).
inline std::string normal_status() { return std::string(initial_block().normal_status_text, 79); }
inline std::string pause_status() { return std::string(initial_block().pause_status_text, 79); }

// A stored line as the cells of its row show it: a TAB as eight blanks, the
// colour markers E0h..E2h taking no cell, every other byte one cell.
inline std::string shown_cells(const std::string& line) {
    std::string cells;
    for (char c : line) {
        uint8_t byte = static_cast<uint8_t>(c);
        if (byte == 0x09) cells += std::string(8, ' ');
        else if (byte < 0xE0 || byte > 0xE2) cells += c;
    }
    return cells;
}

// A byte or a word as the messages show it, e.g. 1Fh or B800h. (Each value
// streamed into an AssertionResult goes through a fresh stream, so std::hex
// would not carry over to the values after it.)
inline std::string hex(unsigned value, int digits = 2) {
    static const char digit[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += digit[(value >> shift) & 0xF];
    return text + "h";
}

// The failure that names the first differing cell.
inline testing::AssertionResult cell_differs(int row, int column, sim::Cell cell, sim::Cell expected) {
    return testing::AssertionFailure() << "row " << row << " column " << column << " holds " << hex(cell.character)
                                       << "/" << hex(cell.attribute) << ", not " << hex(expected.character) << "/"
                                       << hex(expected.attribute);
}

// `count` cells from cell index `first` (row * 80 + column) of `segment`
// all hold `expected`.
inline testing::AssertionResult cells_are(const RunResult& result, uint16_t segment, int first, int count,
                                          sim::Cell expected) {
    for (int i = first; i < first + count; ++i) {
        sim::Cell cell = result.cell(segment, i / 80, i % 80);
        if (cell != expected) return cell_differs(i / 80, i % 80, cell, expected) << " of " << hex(segment, 4);
    }
    return testing::AssertionSuccess();
}

// Row `row` of the screen from `column` on shows `text`, each cell in
// `attribute`.
inline testing::AssertionResult row_shows(const RunResult& result, int row, int column, const std::string& text,
                                          uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        int c = column + static_cast<int>(i);
        sim::Cell cell = result.cell(row + c / 80, c % 80);
        sim::Cell expected{static_cast<uint8_t>(text[i]), attribute};
        if (cell != expected) return cell_differs(row + c / 80, c % 80, cell, expected);
    }
    return testing::AssertionSuccess();
}

// The status row shows `text` in the status attribute.
inline testing::AssertionResult status_row_shows(const RunResult& result, const std::string& text) {
    return row_shows(result, 24, 0, text, 0x4E);
}

}  // namespace elmtest
