// What the viewer tests share: documents (numbered ones, and ones shaped
// like the reading of April 4), key and mouse input, exact checks of a page,
// of the status row and of the highlight, write faults, and the set-up of a
// run. Attributes, keys and texts come from the viewer's own constants and
// its initial data block.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data_block_init.h"
#include "harness.h"
#include "screen_checks.h"
#include "viewer.h"

namespace fixture {

using namespace std::string_literals;
using namespace elmtest::script;
using elmtest::initial_block;

constexpr DisplaySettings display = initial_data_block(0, 0).display;
constexpr uint8_t normal_attr = display.normal_attr;
constexpr uint8_t status_attr = display.status_attr;
// A match is painted in the status colours, brighter, on a colour adapter,
// and black on white on a monochrome one.
constexpr uint8_t colour_highlight = display.status_attr | 0x08;
constexpr uint8_t monochrome_highlight = 0xF0;
constexpr uint16_t colour = pc::colour_segment;
constexpr uint16_t monochrome = pc::monochrome_segment;

// ---- Input --------------------------------------------------------------------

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
inline const Input f2 = extended(pc::scan::f2);
inline const Input f3 = extended(pc::scan::f3);
inline const Input f9 = extended(pc::scan::f9);  // a key without a meaning
inline const Input esc = key(keys::escape);

// F, the pattern, Enter.
inline Input find(const std::string& pattern) { return key('F') + typed(pattern + "\r"); }
inline Input repeat_find() { return key('R'); }
// The page prompt: a digit opens it, then the number and Enter.
inline Input go_to_page(int page) { return key('1') + typed(std::to_string(page) + "\r"); }

// ---- Documents -------------------------------------------------------------------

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

constexpr int april_4_lines = 419;
constexpr int heading_lines[] = {4, 120, 285, 368};

// A verse line that names its own index, so that a row tells which line it
// shows; none of them holds a pattern that the tests look for.
inline std::string filler(int index) { return "\t  line " + std::to_string(index) + " of the reading"; }

// `count` lines: the date line, three lines of one blank, the rest filler.
inline std::vector<std::string> plain_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        if (i == 0) lines.push_back("\t\t\t\t    April 4");
        else if (i <= 3) lines.push_back(" ");
        else lines.push_back(filler(i));
    }
    return lines;
}

// 419 lines with chapter headings at 4, 120, 285 and 368 (TAB, blank, 00h,
// the book and chapter), each followed by a blank line; "Levite" at byte 44
// of line 7 and byte 15 of line 133; "the LORD" at byte 19 of line 72.
inline std::vector<std::string> april_4() {
    std::vector<std::string> lines = plain_lines(april_4_lines);
    const char* chapters[] = {"Judges  19", "Judges  20", "Judges  21", "2.Corinthians   4"};
    for (int i = 0; i < 4; ++i) {
        lines[heading_lines[i]] = "\t \0"s + chapters[i];
        lines[heading_lines[i] + 1] = " ";
    }
    lines[7] = "\t   1. And it came to pass in those days, a Levite sojourning";
    lines[133] = "\t  the certain Levite, the husband";
    lines[72] = "\t   9. And wept to the LORD at Mizpeh";
    return lines;
}

// Six lines for the exact bytes of the copies: a date line, a line of one
// blank, a heading, an empty line, TABs at the end of a line, and the colour
// markers with FFh.
inline const std::vector<std::string> small_lines = {
    "\t\t\t\t    April 4", " ", "\t \0Judges  19"s, "", "a\tb\t", "\xE0x\xE1\xE2\xFF",
};

inline elmtest::Setup setup_for(const std::vector<std::string>& lines, const Input& input = {},
                                const std::string& tail = "") {
    elmtest::Setup setup;
    setup.document = elmtest::make_document(lines);
    setup.input = input;
    setup.command_tail = tail;
    return setup;
}

// ---- Write faults ----------------------------------------------------------------

// A disk or printer whose k-th write (from 1) fails with nothing written.
inline sim::WriteFaults failing_write(uint32_t k) { return sim::WriteFaults{k, std::nullopt}; }
// A disk or printer that takes `bytes` in all, then writes short without failing.
inline sim::WriteFaults room_for(uint32_t bytes) { return sim::WriteFaults{0, bytes}; }

// A fault and what it leaves of a copy: the bytes that reach the device, and
// whether the run ends with the write-error message.
struct WriteFault {
    std::string name;
    sim::WriteFaults faults;
    size_t written;
    bool error;
};

// ---- The screen -------------------------------------------------------------------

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

// The attribute in which the start-up clear left the screen: the normal
// attribute on a colour adapter, grey on black on a monochrome one.
inline uint8_t cleared_attribute(const elmtest::RunResult& result) {
    return result.pc->screen_segment() == pc::colour_segment ? normal_attr : grey_on_black;
}

// Row 24 holds `text` (79 characters) in the status attribute, and column 79
// is still the blank that the start-up clear left there (in `column_79_attr`
// where given).
inline ::testing::AssertionResult status_row_is(const elmtest::RunResult& result, const char* text,
                                                std::optional<uint8_t> column_79_attr = std::nullopt) {
    for (int column = 0; column < 79; ++column) {
        sim::Cell cell = result.cell(24, column);
        if (cell.character != static_cast<uint8_t>(text[column]) || cell.attribute != status_attr) {
            return ::testing::AssertionFailure()
                   << "status row column " << column << " holds " << int(cell.character) << "/"
                   << int(cell.attribute);
        }
    }
    sim::Cell last = result.cell(24, 79);
    if (last.character != ' ' || last.attribute != column_79_attr.value_or(cleared_attribute(result))) {
        return ::testing::AssertionFailure()
               << "column 79 holds " << int(last.character) << "/" << int(last.attribute);
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult normal_status_row(const elmtest::RunResult& result,
                                                    std::optional<uint8_t> column_79_attr = std::nullopt) {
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
            if (!(result.cell(row, column) == sim::Cell{' ', grey_on_black})) {
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " not cleared";
            }
    return ::testing::AssertionSuccess();
}

// The row begins with the line's cells and holds nothing after them but the
// cleared cells (00h stored directly, blanks from the BIOS clear).
inline bool row_shows(const elmtest::RunResult& result, int row, const std::string& line) {
    std::string cells = elmtest::shown_cells(line).substr(0, 80);
    std::string text = result.row_text(row);
    if (text.compare(0, cells.size(), cells) != 0) return false;
    return text.find_first_not_of(std::string(" \0", 2), cells.size()) == std::string::npos;
}

// The top line of the page on screen: the first index whose lines rows 0 to
// 2 show, or -1.
inline int shown_top(const elmtest::RunResult& result, const std::vector<std::string>& lines) {
    int count = static_cast<int>(lines.size());
    for (int top = 0; top < count; ++top) {
        bool same = true;
        for (int row = 0; row < 3 && top + row < count && same; ++row) same = row_shows(result, row, lines[top + row]);
        if (same) return top;
    }
    return -1;
}

using Cells = std::set<std::pair<int, int>>;

// The text-area cells in the highlight attribute, as (row, column).
inline Cells highlighted(const elmtest::RunResult& result, uint8_t attribute = colour_highlight) {
    Cells cells;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column)
            if (result.cell(row, column).attribute == attribute) cells.insert({row, column});
    return cells;
}

// `count` cells from (row, column) on, going on at the next row past 79.
inline Cells run_of(int row, int column, int count) {
    Cells cells;
    for (int i = 0; i < count; ++i) cells.insert({row + (column + i) / 80, (column + i) % 80});
    return cells;
}

}  // namespace fixture
