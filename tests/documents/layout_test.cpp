// The layout of verses, headings and date lines, the stored form, and the
// check that refuses a document, on small fixtures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check.h"
#include "document_check.h"
#include "layout.h"
#include "reading_plan.h"

namespace {

using documents::Document;

// Gives a word of an exact length, so that the size of a line can be worked out from its parts.
std::string word(std::size_t length, char letter = 'a') { return std::string(length, letter); }

// The first line of a verse spends 7 bytes on "\t   1. ", a continuation
// line 3 on "\t  "; the word after a filled line needs one blank more.
struct WrapCase {
    const char* name;
    std::string text;
    // The expected lines with their prefixes, so that one comparison holds the breaks, the indents
    // and the number of lines.
    std::vector<std::string> lines;
};

// The cases stand in pairs on either side of the limit: 7 + 54 + 2 = 63 bytes keeps " b" on the
// first line, while 7 + 55 + 2 = 64 sends it down. For the continuation, word(56) fills the first
// line exactly, so the second word opens a new one, where 3 + 58 + 2 = 63 fits and 3 + 59 + 2 = 64
// does not.
TEST(WrapVerse, AWordStaysWhenTheLineHoldsExactly63Bytes) {
    const WrapCase cases[] = {
        {"first line reaches 63", word(54) + " b",
         {"\t   1. " + word(54) + " b"}},
        {"first line would reach 64", word(55) + " b",
         {"\t   1. " + word(55), "\t  b"}},
        {"continuation reaches 63", word(56) + " " + word(58) + " c",
         {"\t   1. " + word(56), "\t  " + word(58) + " c"}},
        {"continuation would reach 64", word(56) + " " + word(59) + " c",
         {"\t   1. " + word(56), "\t  " + word(59), "\t  c"}},
        {"blanks collapse", "  In   the beginning ", {"\t   1. In the beginning"}},
    };
    for (const WrapCase& wrap : cases) {
        std::vector<std::string> lines = documents::wrap_verse(1, wrap.text);
        EXPECT_EQ(lines, wrap.lines) << wrap.name;
        for (const std::string& line : lines) EXPECT_LE(line.size(), 63u) << wrap.name;
    }
}

// Brackets do not hold words together in the wrap. The number 12 makes the prefix 8 bytes, so the
// first line has 8 + 50 + 3 = 61 with " [a", and " city]" would bring it to 67.
TEST(WrapVerse, ABracketedGroupMaySpanTwoLines) {
    std::string text = word(50) + " [a city] of Macedonia";
    EXPECT_EQ(documents::wrap_verse(12, text),
              (std::vector<std::string>{"\t   12. " + word(50) + " [a", "\t  city] of Macedonia"}));
}

TEST(HeadingLine, RightAlignsTheChapterNumberBehindTheName) {
    const std::pair<std::string, std::string> cases[] = {
        {documents::heading_line("Judges", 19), "Judges  19"},
        {documents::heading_line("Ruth", 3), "Ruth   3"},
        {documents::heading_line("Psalms", 142), "Psalms 142"},
        {documents::heading_line("2.Corinthians", 4), "2.Corinthians   4"},
    };
    for (const auto& [line, name] : cases) {
        // The length 3 must be given, since a string made from the literal alone would end before
        // its 00h byte.
        EXPECT_EQ(line, std::string("\t \0", 3) + name);
    }
    // The 00h byte counts as a column: 8 for the tab, 1 for the blank, 1 for 00h and 10 for
    // "Judges  19" make 20.
    EXPECT_EQ(documents::expanded_width(documents::heading_line("Judges", 19)), 20u);
}

// April 4 and April 11 both take 15 bytes, since a one-digit day gets a fourth blank in place of
// the missing digit. On April 10 and 27 the fourth blank comes on top of two digits, which makes
// 16.
TEST(DateLine, CarriesOneBlankMoreOnApril10And27) {
    EXPECT_EQ(documents::date_line(4), "\t\t\t\t    April 4");
    EXPECT_EQ(documents::expanded_width(documents::date_line(4)), 43u);
    EXPECT_EQ(documents::date_line(11), "\t\t\t\t   April 11");
    EXPECT_EQ(documents::date_line(10), "\t\t\t\t    April 10");
    EXPECT_EQ(documents::date_line(27), "\t\t\t\t    April 27");
    EXPECT_EQ(documents::date_line(30).size(), 15u);
}

TEST(StoredForm, IsLengthBytesAndLinesBackToBack) {
    Document lines = {"\tA", " ", std::string(63, 'x')};
    std::string stored = documents::encode_document(lines);
    // 02h counts the tab and the A, 01h the blank line, and 3Fh is the 63 of the third line.
    EXPECT_EQ(stored.substr(0, 6), std::string("\x02\tA\x01 \x3F", 6));
    EXPECT_EQ(stored.size(), 3u + 2 + 64);
    EXPECT_EQ(elm_tools::stored_lines(stored), lines);
    // The last line now has 62 of the 63 bytes that its length byte promises, and the whole text
    // is refused, not just that line.
    EXPECT_EQ(elm_tools::stored_lines(stored.substr(0, stored.size() - 1)), std::nullopt);
    // One length byte counts to 255 at most.
    EXPECT_THROW(documents::encode_document({std::string(256, 'x')}), std::length_error);
}

// A day of one chapter with two verses, valid as laid out, and the faults
// that the check must find once one line of it is spoiled.
class CheckDocument : public testing::Test {
protected:
    // Has to agree with `valid` in day, chapter and number of verses, or the untouched fixture
    // would itself be refused.
    documents::PlannedDay plan{4, {{"Ruth", 3, 2}}};
    Document valid = documents::lay_out_day(
        4, {{"Ruth", 3, {{1, "And he said, Blessed [be] thou of the LORD, my daughter: for"
                            " thou hast shewed more kindness"},
                         {2, "And now, my daughter, fear not."}}}});

    std::vector<documents::DocumentFault> check(const Document& lines) {
        return documents::check_document(plan, lines);
    }
};

TEST_F(CheckDocument, PassesTheFixtureAsLaidOut) {
    // Date, three blanks, heading, blank, verse 1 on two lines (the first of
    // exactly 63 bytes), verse 2, closing blank.
    ASSERT_EQ(valid.size(), 10u);
    EXPECT_EQ(valid[6].size(), 63u);
    EXPECT_TRUE(check(valid).empty());
}

TEST_F(CheckDocument, RefusesEachBrokenLimitNamingDayAndLine) {
    struct Spoil {
        std::size_t line;
        std::string replacement;
        std::string problem;
    };
    // Line and byte numbers count from 0. The width takes every tab as 8 columns wherever it
    // stands: ten tabs and three other characters give 83, where real tab stops would give 81.
    const Spoil spoils[] = {
        {7, "\t  " + word(61), "a line of 64 bytes"},
        {1, "", "an empty line"},
        {7, "\t  " + std::string(9, '\t') + "x", "expands to 83 columns"},
        {8, "\t   2. And now, my daughter, fear not\x7F", "byte 7Fh at byte 37"},
        {8, "\t   2. And now, \xE0my daughter, fear not.", "byte E0h"},
        {8, "\t   2. And now, my daughter, fear not.\xFF", "byte FFh"},
        {8, std::string("\t   2. And now,\0 fear not.", 26), "00h at byte 15"},
        {4, std::string("\t \0Ruth  3\0", 11), "00h at byte 10"},
        {8, "\t   3. And now, my daughter, fear not.", "verse 3 of Ruth 3 follows verse 1"},
        {4, documents::heading_line("Ruth", 4), "not the heading of Ruth 3"},
        {0, documents::date_line(5), "not the date line"},
    };
    for (const Spoil& spoil : spoils) {
        Document lines = valid;
        lines[spoil.line] = spoil.replacement;
        auto faults = check(lines);
        ASSERT_FALSE(faults.empty()) << spoil.problem;
        // A spoiled line can draw several faults (64 bytes with a tab are also 71 columns), so
        // just the first one is compared.
        std::string message = documents::describe(faults.front());
        EXPECT_EQ(message.rfind("April 4, line " + std::to_string(spoil.line) + ": ", 0), 0u)
            << message;
        EXPECT_NE(message.find(spoil.problem), std::string::npos) << message;
    }
}

TEST_F(CheckDocument, RefusesAChapterWithAnotherVerseCount) {
    Document lines = valid;
    // The closing blank moves up to index 8, and the missing verse is reported there, where the
    // chapter ends.
    lines.erase(lines.begin() + 8);  // verse 2
    auto faults = check(lines);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(documents::describe(faults[0]), "April 4, line 8: Ruth 3 has 1 verses, the plan gives 2");
}

TEST_F(CheckDocument, RefusesMoreThan32767Lines) {
    Document lines = valid;
    // Goes in before the closing blank, so the document still ends as it should; 10 + 32767 lines
    // make 32777. The fault names index 32767, the first one past the limit.
    lines.insert(lines.end() - 1, 32767, "\t  more");
    auto faults = check(lines);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(documents::describe(faults[0]),
              "April 4, line 32767: 32777 lines, more than 32767");
}

// A word that no line can hold is laid out on a line of its own, and the
// check then refuses the document rather than let it through.
TEST_F(CheckDocument, RefusesAWordTooLongForAnyLine) {
    Document lines =
        documents::lay_out_day(4, {{"Ruth", 3, {{1, "Blessed " + word(61)}, {2, "Amen."}}}});
    auto faults = check(lines);
    // The long word stands alone at index 7 and breaks two limits at once: 3 + 61 = 64 bytes, and
    // 7 more columns for the tab make 71.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(documents::describe(faults[0]), "April 4, line 7: a line of 64 bytes, more than 63");
    EXPECT_EQ(documents::describe(faults[1]), "April 4, line 7: expands to 71 columns, more than 70");
}

TEST(ReadingPlan, HoldsThirtyDaysInOrder) {
    const auto& plan = documents::reading_plan();
    // Has to stop the test on a wrong size, because the loop below indexes without a bounds check.
    ASSERT_EQ(plan.size(), 30u);
    for (int day = 1; day <= 30; ++day) EXPECT_EQ(plan[day - 1].day, day);
}

}  // namespace
