// The thirty committed documents, read back from their stored form and held
// to the conventions directly, line by line, rather than through the
// generator's own check.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "document_check.h"
#include "layout.h"
#include "reading_plan.h"
#include "tool_io.h"

namespace {

using documents::Document;
using documents::PlannedDay;

const PlannedDay& plan_of(int day) { return documents::reading_plan().at(day - 1); }

Document committed_document(int day) {
    std::string stored =
        elm_tools::read_file(std::filesystem::path(ELM_DOCUMENTS_DIR) / documents::document_file_name(day));
    std::optional<Document> lines = elm_tools::stored_lines(stored);
    return lines ? *lines : Document{};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What a verse's first line holds: its number and where its words begin;
// number 0 for any other line.
struct FirstLine {
    int number = 0;
    std::size_t words = 0;
};

FirstLine first_line_of(std::string_view line) {
    if (line.substr(0, 4) != "\t   " || line.size() < 5 || !is_digit(line[4])) return {};
    std::size_t at = 4;
    int number = 0;
    while (at < line.size() && is_digit(line[at])) number = number * 10 + (line[at++] - '0');
    if (line.substr(at, 2) != ". ") return {};
    return {number, at + 2};
}

std::string_view first_word(std::string_view words) { return words.substr(0, words.find(' ')); }

class CommittedDocument : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        day_ = GetParam();
        lines_ = committed_document(day_);
        ASSERT_FALSE(lines_.empty())
            << documents::document_file_name(day_) << " is missing or its last line is cut";
    }

    int day_ = 0;
    Document lines_;
};

TEST_P(CommittedDocument, KeepsTheLineLimits) {
    EXPECT_LE(lines_.size(), 32767u);
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        const std::string& line = lines_[index];
        SCOPED_TRACE("line " + std::to_string(index));
        EXPECT_GE(line.size(), 1u);
        EXPECT_LE(line.size(), 63u);
        std::size_t tabs = std::count(line.begin(), line.end(), '\t');
        EXPECT_LE(line.size() + 7 * tabs, 70u);
        bool heading = line.size() > 2 && line.compare(0, 2, "\t ") == 0 && line[2] == '\0';
        for (std::size_t at = 0; at < line.size(); ++at) {
            auto byte = static_cast<unsigned char>(line[at]);
            if (byte == 0)
                EXPECT_TRUE(heading && at == 2) << "00h at byte " << at;
            else
                EXPECT_TRUE(byte == '\t' || (byte >= 0x20 && byte <= 0x7E))
                    << "byte " << int(byte) << " at " << at;
        }
        // Printable, but markup and never scripture.
        EXPECT_EQ(line.find_first_of("\\<>{}|~^_`@#$%&*="), std::string::npos) << line;
    }
}

TEST_P(CommittedDocument, OpensWithTheDateAndThreeBlankLines) {
    std::string date = "April " + std::to_string(day_);
    bool one_more_blank = day_ < 10 || day_ == 10 || day_ == 27;
    const std::string& line = lines_[0];
    EXPECT_EQ(line.size(), day_ == 10 || day_ == 27 ? 16u : 15u);
    EXPECT_EQ(line.substr(0, 4), "\t\t\t\t");
    EXPECT_EQ(line.substr(4), std::string(one_more_blank ? 4 : 3, ' ') + date);
    // The date's last character stands in column 42 (43 on April 10 and 27).
    EXPECT_EQ(documents::expanded_width(line), one_more_blank && day_ >= 10 ? 44u : 43u);
    for (std::size_t index = 1; index <= 3; ++index) EXPECT_EQ(lines_.at(index), " ");
}

// Walks the chapters of the plan through the document: heading, blank line,
// verses numbered from 1 without a gap, closing blank line, and nothing after.
TEST_P(CommittedDocument, CarriesThePlannedChaptersAndVerses) {
    std::size_t at = 4;
    for (const documents::PlannedChapter& chapter : plan_of(day_).chapters) {
        char heading[64];
        std::snprintf(heading, sizeof heading, "\t _%.*s%4d", int(chapter.book.size()),
                      chapter.book.data(), chapter.chapter);
        std::string expected_heading = heading;
        expected_heading[2] = '\0';
        ASSERT_LT(at + 1, lines_.size());
        ASSERT_EQ(lines_[at++], expected_heading);
        ASSERT_EQ(lines_[at++], " ");
        int verses = 0;
        for (; at < lines_.size() && lines_[at] != " "; ++at) {
            FirstLine first = first_line_of(lines_[at]);
            if (first.number != 0)
                ASSERT_EQ(first.number, ++verses) << "line " << at;
            else
                ASSERT_TRUE(verses > 0 && lines_[at].compare(0, 3, "\t  ") == 0 &&
                            lines_[at][3] != ' ')
                    << "line " << at << " is neither a verse nor its continuation";
        }
        EXPECT_EQ(verses, chapter.verses) << chapter.book << " " << chapter.chapter;
        ASSERT_LT(at, lines_.size());
        ASSERT_EQ(lines_[at++], " ");
    }
    EXPECT_EQ(at, lines_.size());
}

// The wrap rule: no line could have taken the first word of the continuation
// line under it, and words stand one blank apart with none at a line's end.
TEST_P(CommittedDocument, WrapsEveryVerseGreedily) {
    for (std::size_t index = 4; index < lines_.size(); ++index) {
        const std::string& line = lines_[index];
        bool verse_line = first_line_of(line).number != 0;
        bool continuation = line.compare(0, 3, "\t  ") == 0 && !verse_line;
        if (!verse_line && !continuation) continue;
        SCOPED_TRACE("line " + std::to_string(index));
        std::string_view words = std::string_view(line).substr(
            verse_line ? first_line_of(line).words : 3);
        EXPECT_EQ(words.find("  "), std::string_view::npos);
        EXPECT_NE(words.front(), ' ');
        EXPECT_NE(words.back(), ' ');
        if (index + 1 < lines_.size() && lines_[index + 1].compare(0, 3, "\t  ") == 0 &&
            first_line_of(lines_[index + 1]).number == 0) {
            std::string_view next = first_word(std::string_view(lines_[index + 1]).substr(3));
            EXPECT_GT(line.size() + 1 + next.size(), 63u) << "could have taken \"" << next << "\"";
        }
    }
}

TEST_P(CommittedDocument, PassesTheGeneratorsCheck) {
    for (const documents::DocumentFault& fault : documents::check_document(plan_of(day_), lines_))
        ADD_FAILURE() << documents::describe(fault);
}

INSTANTIATE_TEST_SUITE_P(April, CommittedDocument, testing::Range(1, 31),
                         [](const testing::TestParamInfo<int>& info) {
                             return "ELM" + std::string(info.param < 10 ? "0" : "") +
                                    std::to_string(info.param);
                         });

// Over all thirty documents the lines of fixed kind come to the totals that
// the chapters and verses of the plan imply: 30 date lines, 332 blank lines,
// 121 headings and 3,178 verses. Only the continuation lines depend on the
// printing of the text.
TEST(CommittedDocuments, HoldTheHeadingsAndVersesOfThePlan) {
    int dates = 0, blanks = 0, headings = 0, verses = 0, continuations = 0;
    for (int day = 1; day <= 30; ++day) {
        Document lines = committed_document(day);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const std::string& line = lines[index];
            if (index == 0)
                ++dates;
            else if (line == " ")
                ++blanks;
            else if (line.size() > 2 && line[2] == '\0')
                ++headings;
            else if (first_line_of(line).number != 0)
                ++verses;
            else
                ++continuations;
        }
    }
    EXPECT_EQ(dates, 30);
    EXPECT_EQ(blanks, 332);
    EXPECT_EQ(headings, 121);
    EXPECT_EQ(verses, 3178);
    EXPECT_GT(continuations, 0);
}

}  // namespace
