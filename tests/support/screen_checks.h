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

// The status texts as the image carries them (79 cells shown).
inline std::string normal_status() {
    static const DataBlock block = initial_data_block(0, 4);
    return std::string(block.normal_status_text, 79);
}
inline std::string pause_status() {
    static const DataBlock block = initial_data_block(0, 4);
    return std::string(block.pause_status_text, 79);
}

// `count` cells from cell index `first` (row * 80 + column) of `segment`
// all hold `expected`.
inline testing::AssertionResult cells_are(const RunResult& result, uint16_t segment, int first, int count,
                                          sim::Cell expected) {
    for (int i = first; i < first + count; ++i) {
        sim::Cell cell = result.cell(segment, i / 80, i % 80);
        if (cell != expected) {
            return testing::AssertionFailure()
                   << "cell " << i / 80 << "," << i % 80 << " of " << std::hex << segment << "h holds "
                   << int{cell.character} << "h/" << int{cell.attribute} << "h, not " << int{expected.character}
                   << "h/" << int{expected.attribute} << "h";
        }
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
        if (cell != expected) {
            return testing::AssertionFailure()
                   << "row " << row + c / 80 << " column " << c % 80 << " holds " << std::hex
                   << int{cell.character} << "h/" << int{cell.attribute} << "h, not " << int{expected.character}
                   << "h/" << int{expected.attribute} << "h";
        }
    }
    return testing::AssertionSuccess();
}

// The status row shows `text` in the status attribute.
inline testing::AssertionResult status_row_shows(const RunResult& result, const std::string& text) {
    return row_shows(result, 24, 0, text, 0x4E);
}

}  // namespace elmtest
