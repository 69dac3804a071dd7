// Documents that break the limits of a stored line: a line count above the
// lines present, lines far wider than the expansion buffer, a length byte
// that runs past the document's end. Whatever the viewer makes of them, it
// reads nothing past the document (its last byte stands right before a guard
// page) and writes nothing past the 128 bytes of the expansion buffer (the
// end of the program segment prefix, likewise guarded). The runs go through
// both page drawers, paging across the document, on colour and monochrome,
// under the sanitizers in CI. Last, on the host alone, a document of more
// than 64 KB, which no DOS image can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "screen_checks.h"
#include "viewer.h"

namespace {

using elmtest::RunResult;
using elmtest::Scenario;
using sim::Adapter;
using sim::Outcome;

struct Fixture {
    const char* name;
    elmtest::Document document;
};

elmtest::Document raw(const std::string& bytes, uint16_t line_count) {
    return elmtest::Document{bytes, line_count};
}

std::vector<Fixture> fixtures() {
    std::vector<Fixture> all;
    elmtest::Document short_of_count = elmtest::make_document({"one", "two", "three"});
    short_of_count.line_count = 50;
    all.push_back({"count_beyond_the_lines", short_of_count});
    all.push_back({"count_at_the_limit", [] {
                       elmtest::Document d = elmtest::make_document({"only"});
                       d.line_count = 32767;
                       return d;
                   }()});
    all.push_back({"line_of_255_bytes", elmtest::make_document({std::string(255, 'w'), "after"})});
    all.push_back({"line_of_200_tabs", elmtest::make_document({std::string(200, '\t') + "end", "after"})});
    // The widest lines of all on the bottom text row.
    std::vector<std::string> bottom = elmtest::numbered_lines(23);
    bottom.push_back(std::string(255, '\t'));
    bottom.push_back(std::string(255, 'z'));
    all.push_back({"widest_lines_on_row_23", elmtest::make_document(bottom)});
    all.push_back({"length_byte_past_the_end", raw(std::string("\x02" "ab" "\x09" "xyz", 7), 2)});
    all.push_back({"bare_length_byte_at_the_end", raw(std::string("\x01" "a" "\xFF", 3), 2)});
    all.push_back({"length_byte_past_the_end_and_more_lines_claimed", raw(std::string("\x80" "ab", 3), 9)});
    all.push_back({"nothing_but_a_count", raw("", 20)});
    return all;
}

struct Mode {
    const char* name;
    Adapter adapter;
    const char* tail;
};

const Mode modes[] = {
    {"direct_colour", Adapter::vga_colour, ""},
    {"direct_mono", Adapter::mda, ""},
    {"stdout_colour", Adapter::cga, " /s"},
    {"stdout_mono", Adapter::ega_monochrome, " /s"},
    {"pause_colour", Adapter::vga_colour, " /p"},
    {"retrace_colour", Adapter::vga_colour, " /c"},
};

// Paging over the whole claimed document and back, then Esc.
std::vector<sim::InputBatch> tour() {
    return {elmtest::extended(pc::scan::page_down), elmtest::extended(pc::scan::down),    elmtest::extended(pc::scan::end),
            elmtest::extended(pc::scan::page_down), elmtest::extended(pc::scan::page_up), elmtest::extended(pc::scan::home),
            elmtest::escape()};
}

// The prefix below the command tail is as DOS made it: nothing written
// below the expansion buffer either.
testing::AssertionResult prefix_untouched(const RunResult& r) {
    const uint8_t* psp = r.pc->psp();
    if (psp[0] != 0xCD || psp[1] != 0x20) return testing::AssertionFailure() << "INT 20h at 0 overwritten";
    for (int i = 2; i < 0x80; ++i) {
        if (psp[i] != 0) return testing::AssertionFailure() << "prefix byte " << elmtest::hex(i) << " written";
    }
    return testing::AssertionSuccess();
}

ELM_SCENARIOS(bad_input) {
    std::vector<Scenario> table;
    for (const Fixture& fixture : fixtures()) {
        for (const Mode& mode : modes) {
            table.push_back(Scenario{
                std::string("bad_input_") + fixture.name + "_" + mode.name,
                [fixture, mode] {
                    elmtest::Setup setup;
                    setup.document = fixture.document;
                    setup.adapter = mode.adapter;
                    setup.command_tail = mode.tail;
                    setup.input = tour();
                    return setup;
                },
                [](const RunResult& r) {
                    // Pause mode may end on its own after the last page;
                    // every other run ends with the Esc at the end of the tour.
                    EXPECT_EQ(r.outcome, Outcome::exited);
                    EXPECT_EQ(r.exit_code, 0);
                    EXPECT_EQ(r.cursor().start_line, sim::is_monochrome(r.pc->config().adapter) ? 0x0B : 0x06);
                    EXPECT_TRUE(prefix_untouched(r));
                }});
        }
    }
    // What the widest lines leave: a direct page runs them on over the rows
    // below; standard output gets the first 128 columns.
    table.push_back(Scenario{"bad_input_255_bytes_run_over_three_rows",
                             [] {
                                 elmtest::Setup setup;
                                 setup.document = elmtest::make_document({std::string(255, 'w'), "", "", "", "x"});
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 EXPECT_TRUE(elmtest::row_shows(r, 0, 0, std::string(255, 'w'), 0x1F));
                                 EXPECT_EQ(r.cell(3, 15), (sim::Cell{0x00, 0x1F}));
                                 EXPECT_TRUE(elmtest::row_shows(r, 4, 0, "x", 0x1F));
                             }});
    table.push_back(Scenario{"bad_input_stdout_gets_at_most_128_columns",
                             [] {
                                 elmtest::Setup setup;
                                 setup.document =
                                     elmtest::make_document({std::string(255, 'w'), std::string(200, '\t'), "after"});
                                 setup.command_tail = " /s";
                                 setup.stdout_is_console = false;
                                 return setup;
                             },
                             [](const RunResult& r) {
                                 EXPECT_EQ(r.stdout_bytes(),
                                           std::string(128, 'w') + std::string(128, ' ') + "after\r\n");
                                 EXPECT_TRUE(prefix_untouched(r));
                             }});
    return table;
}

// ---- Host only: the copies over the same documents ----------------------------------

class BadInputCopies : public testing::TestWithParam<Fixture> {};

TEST_P(BadInputCopies, DiskCopyAndRawPrintoutStayInTheDocument) {
    elmtest::Setup setup;
    setup.document = GetParam().document;
    setup.input = {elmtest::extended(pc::scan::alt_f), elmtest::key('y'), elmtest::escape()};
    RunResult disk = elmtest::run_on_host(setup);
    EXPECT_EQ(disk.outcome, Outcome::exited);
    ASSERT_TRUE(disk.file("ELM04.TXT").has_value());
    // One CR LF per claimed line, and no line wider than the buffer.
    const std::string copy = disk.file("ELM04.TXT").value_or("");
    size_t line_ends = 0;
    size_t start = 0;
    for (size_t at = copy.find("\r\n"); at != std::string::npos; at = copy.find("\r\n", start)) {
        EXPECT_LE(at - start, 128u);
        ++line_ends;
        start = at + 2;
    }
    EXPECT_EQ(line_ends, GetParam().document.line_count);
    EXPECT_TRUE(prefix_untouched(disk));

    setup.command_tail = " /h";
    setup.input = {elmtest::key('y')};
    RunResult printout = elmtest::run_on_host(setup);
    EXPECT_EQ(printout.outcome, Outcome::exited);
    const std::string& printed = printout.printer_bytes();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed.substr(printed.size() - 2), "\f\f");
    // Nothing printed that the document does not hold, apart from line ends.
    EXPECT_LE(printed.size(), GetParam().document.bytes.size() + 2u * GetParam().document.line_count + 2u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadInputCopies,
                         testing::ValuesIn([] {
                             // The largest count would make a copy of 32767
                             // empty lines; the others keep it small.
                             std::vector<Fixture> small;
                             for (Fixture& f : fixtures())
                                 if (f.document.line_count < 1000) small.push_back(f);
                             return small;
                         }()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Host only: a document of more than 64 KB ---------------------------------------

// 509 lines in 65,538 bytes: 508 lines of 128 bytes and a short last one.
// Each line names its index, so that a row tells which line it shows.
std::vector<std::string> lines_past_64_kb() {
    std::vector<std::string> lines;
    for (int i = 0; i < 508; ++i) {
        std::string head = (i == 0 ? "FIRST LINE " : "line ") + std::to_string(i) + " ";
        lines.push_back(head + std::string(128 - head.size(), static_cast<char>('a' + i % 26)));
    }
    lines.push_back("LAST.");
    return lines;
}

struct LargePage {
    const char* name;
    std::vector<sim::InputBatch> input;
    int top;
};

// The line walk measures what is left of the document at full width: a
// 16-bit count wraps here and cuts lines short, so that a row shows one
// letter and the next row the rest of the line.
TEST(LargeDocument, PagesAndCopiesAreWhole) {
    const std::vector<std::string> lines = lines_past_64_kb();
    elmtest::Document document = elmtest::make_document(lines);
    ASSERT_EQ(document.bytes.size(), 65538u);
    std::string copy;
    for (const std::string& line : lines) copy += line + "\r\n";
    ASSERT_EQ(copy.size(), 66047u);

    const LargePage pages[] = {
        // The copy has the page on screen drawn again afterwards.
        {"first_page_after_alt_f", {elmtest::extended(pc::scan::alt_f), elmtest::key('y')}, 0},
        // A digit opens the page prompt; the number follows.
        {"page_11", {elmtest::key('1'), elmtest::text("11\r")}, 240},
        {"last_page", {elmtest::extended(pc::scan::end)}, 485},
    };
    for (const LargePage& page : pages) {
        SCOPED_TRACE(page.name);
        elmtest::Setup setup;
        setup.document = document;
        setup.input = page.input;
        RunResult r = elmtest::run_on_host(setup);
        EXPECT_EQ(r.outcome, Outcome::out_of_input);
        // A line of 128 bytes runs on into the row below it, and the next
        // line covers that again; the page's last line keeps all of it.
        for (int row = 0; row < 24; ++row) {
            const std::string& line = lines[page.top + row];
            std::string shown = row == 23 ? line : line.substr(0, std::min<size_t>(line.size(), 80));
            EXPECT_TRUE(elmtest::row_shows(r, row, 0, shown, 0x1F)) << "row " << row;
        }
        if (page.top == 0) {
            EXPECT_EQ(r.file("ELM04.TXT"), copy);
        }
    }

    elmtest::Setup setup;
    setup.document = document;
    setup.command_tail = " /h";
    setup.input = {elmtest::key('y')};
    EXPECT_EQ(elmtest::run_on_host(setup).printer_bytes(), copy + "\f\f");
}

}  // namespace
