// What the paging, status-row, help and page-jump tests share: numbered
// documents, key input, exact checks of a page and of the status row, and a
// way to run one viewer routine against the model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "screen_checks.h"
#include "viewer.h"

namespace nav {

using namespace elmtest::script;
using elmtest::initial_block;

inline Input left_press(bool held = false) { return {elmtest::mouse_press(0, 1, held)}; }
inline Input right_press() { return {elmtest::mouse_press(1)}; }
inline Input motion(int16_t mickeys) { return {elmtest::mouse_motion(mickeys)}; }

inline const Input page_down = extended(pc::scan::page_down);
inline const Input page_up = extended(pc::scan::page_up);
inline const Input up = extended(pc::scan::up);
inline const Input down = extended(pc::scan::down);
inline const Input home = extended(pc::scan::home);
inline const Input end = extended(pc::scan::end);
inline const Input f1 = extended(pc::scan::f1);
inline const Input f9 = extended(pc::scan::f9);  // a key without a meaning
inline const Input esc = key(keys::escape);

constexpr uint8_t normal_attr = 0x1F;
constexpr uint8_t status_attr = 0x4E;
constexpr uint16_t colour = pc::colour_segment;
constexpr uint16_t monochrome = pc::monochrome_segment;

// Line n (from 0) reads "Line n+1" followed by a word of n % 7 + 1 letters, so
// that no line is the start of another and lines differ in length.
inline std::vector<std::string> numbered(int count) {
    std::vector<std::string> lines = elmtest::numbered_lines(count);
    for (int i = 0; i < count; ++i) lines[i] += " " + std::string(i % 7 + 1, static_cast<char>('a' + i % 26));
    return lines;
}

// The numbered document of 419 lines, the length of the reading of April 4.
inline const std::vector<std::string>& lines_419() {
    static const std::vector<std::string> lines = numbered(419);
    return lines;
}

inline elmtest::Setup setup_for(const std::vector<std::string>& lines, const Input& input,
                                const std::string& tail = "") {
    elmtest::Setup setup;
    setup.document = elmtest::make_document(lines);
    setup.input = input;
    setup.command_tail = tail;
    return setup;
}

// A line as the cells of its row hold it, the rest of the row as cleared
// (00h where the page is stored into video memory, blanks where it went
// through the BIOS).
inline std::string row_of(const std::string& line, char cleared) {
    std::string cells = elmtest::shown_cells(line);
    cells.resize(80, cleared);
    return cells;
}

// Rows 0 to 23 show exactly the page that begins at `top`, and nothing below
// the document's last line.
inline ::testing::AssertionResult page_is(const elmtest::RunResult& result,
                                          const std::vector<std::string>& lines, int top,
                                          char cleared = '\0') {
    for (int row = 0; row < 24; ++row) {
        int index = top + row;
        std::string want = index < static_cast<int>(lines.size()) ? row_of(lines[index], cleared)
                                                                  : std::string(80, cleared);
        if (result.row_text(row) != want) {
            return ::testing::AssertionFailure()
                   << "page at " << top << ": row " << row << " holds \"" << result.row_text(row) << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

// Row 24 holds `text` (79 characters) in the status attribute, and column 79
// is still the blank that the start-up clear left there.
inline ::testing::AssertionResult status_row_is(const elmtest::RunResult& result, const char* text,
                                                uint8_t column_79_attr = normal_attr) {
    for (int column = 0; column < 79; ++column) {
        sim::Cell cell = result.cell(24, column);
        if (cell.character != static_cast<uint8_t>(text[column]) || cell.attribute != status_attr) {
            return ::testing::AssertionFailure()
                   << "status row column " << column << " holds " << int(cell.character) << "/"
                   << int(cell.attribute);
        }
    }
    sim::Cell last = result.cell(24, 79);
    if (last.character != ' ' || last.attribute != column_79_attr) {
        return ::testing::AssertionFailure()
               << "column 79 holds " << int(last.character) << "/" << int(last.attribute);
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult normal_status_row(const elmtest::RunResult& result,
                                                    uint8_t column_79_attr = normal_attr) {
    return status_row_is(result, initial_block().normal_status_text, column_79_attr);
}

// The end of every run that leaves the viewer itself: all of the screen
// blank in grey on black, and exit code 0.
inline ::testing::AssertionResult left_cleanly(const elmtest::RunResult& result) {
    if (result.outcome != sim::Outcome::exited) {
        return ::testing::AssertionFailure() << "outcome " << sim::outcome_name(result.outcome);
    }
    if (result.exit_code != 0) return ::testing::AssertionFailure() << "exit code " << int(result.exit_code);
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column)
            if (!(result.cell(row, column) == sim::Cell{' ', 0x07})) {
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " not cleared";
            }
    return ::testing::AssertionSuccess();
}

}  // namespace nav
