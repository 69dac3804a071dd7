/*
 * Turns the chapters of one day into document lines and packs lines into their stored form.
 * lay_out_day puts the date line, headings and wrapped verses in order with blank lines between
 * them; encode_document puts a length byte before each line. Neither judges the limits of a
 * document, apart from the length that one byte can hold.
 */
#include "layout.h"

#include <cstdio>
#include <stdexcept>

namespace documents {

namespace {

const std::string blank_line = " ";

// Splits text at runs of blanks; punctuation and brackets stay with the word
// that they touch.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

}  // namespace

std::string date_line(int day) {
    // One-digit days stand behind four blanks and two-digit days behind
    // three, but April 10 and April 27 keep four.
    std::size_t blanks = day < 10 || day == 10 || day == 27 ? 4 : 3;
    // April 4 takes 32 + 4 + 7 = 43 columns and April 12 takes 32 + 3 + 8 = 43, so both end in the
    // same column.
    return std::string(4, '\t') + std::string(blanks, ' ') + "April " + std::to_string(day);
}

std::string heading_line(std::string_view book, int chapter) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", chapter);
    std::string line = "\t ";
    // Added as a single char, because a 00h inside the literal would end the string there.
    line += '\0';
    line += book;
    line += number;
    return line;
}

std::vector<std::string> wrap_verse(int number, std::string_view text) {
    std::vector<std::string> lines;
    std::string line = "\t   " + std::to_string(number) + ".";
    bool first_word = true;
    for (std::string_view word : words_of(text)) {
        // The first word joins whatever its length, so the number is not parted from its text.
        // After that, a line of 58 bytes takes a word of 4 (58 + 1 + 4 = 63), while a word of 5
        // opens a new line.
        if (first_word || line.size() + 1 + word.size() <= max_line_bytes) {
            line += ' ';
            line += word;
        } else {
            lines.push_back(line);
            line = "\t  ";
            line += word;
        }
        first_word = false;
    }
    lines.push_back(line);
    return lines;
}

Document lay_out_day(int day, const std::vector<ChapterText>& chapters) {
    Document lines = {date_line(day), blank_line, blank_line, blank_line};
    for (const ChapterText& chapter : chapters) {
        lines.push_back(heading_line(chapter.book, chapter.chapter));
        lines.push_back(blank_line);
        for (const VerseText& verse : chapter.verses) {
            for (std::string& line : wrap_verse(verse.number, verse.text))
                lines.push_back(std::move(line));
        }
        // The check of a chapter's verses reads up to this blank line, so it must follow the last
        // verse directly.
        lines.push_back(blank_line);
    }
    return lines;
}

std::string encode_document(const Document& lines) {
    std::string stored;
    for (const std::string& line : lines) {
        if (line.size() > 255)
            throw std::length_error("a line of more than 255 bytes has no stored form");
        stored += static_cast<char>(line.size());
        stored += line;
    }
    return stored;
}

}  // namespace documents
