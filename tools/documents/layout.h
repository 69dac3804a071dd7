// Laying out one day's reading as the lines of its document, and the stored
// form in which a deliverable carries those lines: each line as a length
// byte followed by its bytes, back to back, nothing before or after.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document_check.h"

namespace documents {

// The limits that every document keeps, so that each line fits one screen
// row and the viewer can compare line indexes as signed 16-bit numbers.
inline constexpr std::size_t max_line_bytes = 63;
inline constexpr std::size_t max_expanded_width = 70;
inline constexpr std::size_t max_document_lines = 32767;

// A verse's text: its words separated by single blanks, with no markup.
struct VerseText {
    int number;
    std::string text;
};

struct ChapterText {
    std::string book;  // as the headings spell it
    int chapter;
    std::vector<VerseText> verses;
};

// A document is its lines in order, each without length byte or line end.
using Document = std::vector<std::string>;

// "\t\t\t\t    April 4": the TABs and blanks put the date's last character
// in column 42; April 10 and April 27 carry one blank more.
std::string date_line(int day);

// TAB, blank, the 00h that the chapter jump looks for, the book name and
// the chapter number right-aligned in four characters: "Judges  19".
std::string heading_line(std::string_view book, int chapter);

// The first and continuation lines of one verse. Words fill a line greedily:
// a word joins the line after one blank when the line then holds at most
// `max_line_bytes` bytes (the TAB counting as one), otherwise it opens a
// continuation line. A word too long for any line is left on a line of its
// own for the check to refuse.
std::vector<std::string> wrap_verse(int number, std::string_view text);

// The whole document of one day: date line, three blank lines, and each
// chapter as heading, blank line, verses and a closing blank line. A blank
// line is stored as one blank, never as an empty line.
Document lay_out_day(int day, const std::vector<ChapterText>& chapters);

// Bytes on a line once each TAB is widened to eight columns: the one rule
// of the tools.
using elm_tools::expanded_width;

// The stored form. Lines longer than 255 bytes have no stored form; the
// check refuses them long before, so encoding one is a programming error
// and throws std::length_error.
std::string encode_document(const Document& lines);

}  // namespace documents
