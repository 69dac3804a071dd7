// Fixture documents shaped like the reading of April 4, and the small
// helpers that the find, copy and switch tests share: input sequences, what a
// page shows, and where the highlight stands.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "screen_checks.h"

namespace reading {

using namespace std::string_literals;

constexpr int april_4_lines = 419;
constexpr int heading_lines[] = {4, 120, 285, 368};
constexpr uint8_t colour_highlight = 0x4E;
constexpr uint8_t monochrome_highlight = 0xF0;
constexpr uint8_t normal_attr = 0x1F;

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

inline elmtest::Setup setup_for(const std::vector<std::string>& lines) {
    elmtest::Setup setup;
    setup.document = elmtest::make_document(lines);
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

// ---- Input --------------------------------------------------------------------

using namespace elmtest::script;

// F, the pattern, Enter.
inline Input find(const std::string& pattern) { return key('F') + typed(pattern + "\r"); }
inline Input repeat_find() { return key('R'); }
inline Input f2() { return extended(0x3C); }
inline Input f3() { return extended(0x3D); }
inline Input page_down() { return extended(0x51); }
inline Input down() { return extended(0x50); }
// The page prompt: a digit opens it, then the number and Enter.
inline Input go_to_page(int page) { return key('1') + typed(std::to_string(page) + "\r"); }

// ---- The screen -------------------------------------------------------------------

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

// Row 24 holds the normal status text, no prompt over it.
inline bool status_row_whole(const elmtest::RunResult& result) {
    return result.row_text(24).substr(0, 79) == elmtest::normal_status();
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

}  // namespace reading
