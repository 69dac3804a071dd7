// The document's line walk and tab expansion, called directly over a small
// fixture document bound to the seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "viewer.h"

namespace {

using elmtest::HostSession;


// Checks how the stored document is walked line by line and how tabs become blanks. A test opens a
// host session on a small document, so that the viewer's functions see it, and then chains them:
// line_address finds a line's length byte, line_length turns it into a text pointer and a count,
// and expand_tabs writes the text into a shared buffer. The session has to exist before the first
// call, and the next expansion overwrites the buffer.
elmtest::Setup with_lines(const std::vector<std::string>& lines) {
    elmtest::Setup setup;
    setup.document = elmtest::make_document(lines);
    return setup;
}

// Goes by the length, not by a terminator: a line may hold 00h bytes, and older bytes can lie
// behind the current ones. Call it before the next expand_tabs, which writes to the same place.
std::string expanded_bytes(const ExpandedLine& expanded) {
    return std::string(reinterpret_cast<const char*>(expand_buffer()), expanded.length);
}

TEST(LineAddress, WalksByLengthPlusOneFromTheFirstLine) {
    // A line takes its length byte plus its text: 4 bytes, 1 byte and 3 bytes here, so the lines
    // begin at 0, 4 and 5 and the end is at 8.
    HostSession session(with_lines({"abc", "", "de"}));
    EXPECT_EQ(line_address(0), session.lines());
    EXPECT_EQ(line_address(1), session.lines() + 4);
    EXPECT_EQ(line_address(2), session.lines() + 5);  // right behind the empty line
    EXPECT_EQ(line_address(3), session.end());        // line_count: the end
}

TEST(LineAddress, AnEmptyDocumentEndsWhereItStarts) {
    HostSession session(with_lines({}));
    EXPECT_EQ(line_address(0), session.end());
    EXPECT_EQ(line_address(0), session.lines());
}

TEST(LineAddress, NeverLeavesTheDocument) {
    elmtest::Setup setup = with_lines({"abc", "de"});
    setup.document.line_count = 40;  // more than the image holds
    HostSession session(setup);
    EXPECT_EQ(line_address(2), session.end());
    EXPECT_EQ(line_address(40), session.end());
    EXPECT_EQ(line_address(41), session.end());  // past line_count too
    EXPECT_EQ(line_address(0xFFFF), session.end());
}

TEST(LineLength, GivesTheLengthByteAndTheFirstTextByte) {
    HostSession session(with_lines({"abc", "", std::string(200, 'w')}));
    StoredLine first = line_length(line_address(0));
    EXPECT_EQ(first.length, 3);
    EXPECT_EQ(first.text, session.lines() + 1);
    StoredLine empty = line_length(line_address(1));
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.text, session.lines() + 5);
    StoredLine wide = line_length(line_address(2));
    EXPECT_EQ(wide.length, 200);
    EXPECT_EQ(wide.text + wide.length, session.end());
}

TEST(LineLength, ALengthByteRunningPastTheEndIsCutAtTheEnd) {
    elmtest::Setup setup;
    // The literal is split because a hex escape would take the a and b behind it as further
    // digits. The second length byte lies at offset 3 and its text at 4, which leaves 7 - 4 = 3
    // bytes.
    setup.document.bytes = std::string("\x02" "ab" "\x09" "xyz", 7);  // claims 9, holds 3
    setup.document.line_count = 2;
    HostSession session(setup);
    StoredLine cut = line_length(line_address(1));
    EXPECT_EQ(cut.text, session.lines() + 4);
    EXPECT_EQ(cut.length, 3);
    EXPECT_EQ(line_length(session.end()).length, 0);
}

struct ExpandCase {
    const char* name;
    std::string line;
    std::string expanded;
};

class ExpandTabs : public testing::TestWithParam<ExpandCase> {};

// A tab does not fill up to the next multiple of eight: in "a\tb" the b lands at column 9, not 8.
// The next pointer has to follow the stored length, even where the output is cut at 128.
TEST_P(ExpandTabs, EachTabIsEightBlanksWhereverItStands) {
    const ExpandCase& c = GetParam();
    HostSession session(with_lines({c.line, "next"}));
    StoredLine stored = line_length(line_address(0));
    ExpandedLine expanded = expand_tabs(stored.text, stored.length);
    EXPECT_EQ(expanded_bytes(expanded), c.expanded);
    EXPECT_EQ(expanded.next, line_address(1));
}

const std::string eight(8, ' ');

// Texts with a 00h byte are given with their length, as the string would otherwise end there. The
// date line gives 4 * 8 + 4 = 36 blanks; seventeen tabs would need 136 columns and stop at 128.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExpandTabs,
    testing::Values(
        ExpandCase{"one_tab", "\t", eight},
        ExpandCase{"tab_between_letters", "a\tb", "a" + eight + "b"},
        ExpandCase{"date_line", "\t\t\t\t    April 4", std::string(36, ' ') + "April 4"},
        ExpandCase{"heading_line", std::string("\t \0Judges  19", 13), std::string(9, ' ') + '\0' + "Judges  19"},
        ExpandCase{"sixty_three_bytes_after_a_tab", "\t" + std::string(62, 'v'), eight + std::string(62, 'v')},
        ExpandCase{"sixteen_tabs", std::string(16, '\t'), std::string(128, ' ')},
        ExpandCase{"empty", "", ""},
        ExpandCase{"meaningful_bytes_pass_unchanged", std::string("\0\xE0\xE1\xE2\xFF", 5),
                   std::string("\0\xE0\xE1\xE2\xFF", 5)},
        // Wider than the buffer: cut at its 128th column, nothing written past it.
        ExpandCase{"seventeen_tabs", std::string(17, '\t'), std::string(128, ' ')},
        ExpandCase{"two_hundred_tabs", std::string(200, '\t'), std::string(128, ' ')},
        ExpandCase{"two_hundred_fifty_five_bytes", std::string(255, 'q'), std::string(128, 'q')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpandTabs, AnEmptyLineGivesItsOwnTextAsTheNextLine) {
    HostSession session(with_lines({"", "b"}));
    StoredLine stored = line_length(line_address(0));
    ExpandedLine expanded = expand_tabs(stored.text, stored.length);
    EXPECT_EQ(expanded.length, 0);
    EXPECT_EQ(expanded.next, stored.text);
    EXPECT_EQ(expanded.next, session.lines() + 1);  // the next line's length byte
}

TEST(ExpandTabs, TheBufferIsTheCommandTailAreaAndKeepsItsTail) {
    HostSession session(with_lines({"abcdefgh", "xy"}));
    EXPECT_EQ(expand_buffer(), session.pc().command_tail_area());
    StoredLine long_line = line_length(line_address(0));
    // The longer line goes first so that its last six bytes can show behind "xy".
    expand_tabs(long_line.text, long_line.length);
    StoredLine short_line = line_length(line_address(1));
    ExpandedLine expanded = expand_tabs(short_line.text, short_line.length);
    // The bytes behind the length are what the longer line left there.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expand_buffer()), 8), "xycdefgh");
    EXPECT_EQ(expanded.length, 2);
}

}  // namespace
