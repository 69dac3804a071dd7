/*
 * Checks a laid-out document against its planned day and gathers what is wrong as a list of
 * faults. A Checker first holds each line to the byte, column and character limits, then walks the
 * lines in the order that the layout gives them: date, blanks, and for each chapter a heading, a
 * blank, verses and a blank. The limit pass goes through the whole document whatever it finds,
 * while the shape walk ends at the first line it cannot place. Shape faults therefore follow the
 * limit faults in the list.
 */
#include "check.h"

#include <cstdio>
#include <string_view>

namespace documents {

namespace {

std::string hex_byte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", byte);
    return text;
}

bool is_heading(std::string_view line) {
    // Only the first three bytes count here, enough for check_limits to allow the 00h at byte 2;
    // check_shape compares the whole heading, name and number included.
    return line.size() >= 3 && line[0] == '\t' && line[1] == ' ' && line[2] == '\0';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A verse's first line: TAB, three blanks, the number, ".", a blank and a
// word. Gives the number, or 0 when the line has another form.
int verse_number_of(std::string_view line) {
    if (line.substr(0, 4) != "\t   ") return 0;
    std::size_t at = 4;
    int number = 0;
    // The bound keeps number from overflowing: once five digits have given 12345 the loop ends, so
    // in "123456. And" the 6 is left over, the test for ". " fails and the result is 0.
    while (at < line.size() && is_digit(line[at]) && number < 10000)
        number = number * 10 + (line[at++] - '0');
    if (at == 4 || line.substr(at, 2) != ". " || at + 2 >= line.size() || line[at + 2] == ' ')
        return 0;
    return number;
}

// A continuation line: TAB, two blanks and a word.
bool is_continuation(std::string_view line) {
    return line.size() > 3 && line.substr(0, 3) == "\t  " && line[3] != ' ';
}

class Checker {
public:
    Checker(const PlannedDay& plan, const Document& lines) : plan_(plan), lines_(lines) {}

    std::vector<DocumentFault> run() {
        if (lines_.size() > max_document_lines)
            fault(max_document_lines, std::to_string(lines_.size()) +
                                          " lines, more than " +
                                          std::to_string(max_document_lines));
        for (std::size_t index = 0; index < lines_.size(); ++index) check_limits(index);
        check_shape();
        return faults_;
    }

private:
    void fault(std::size_t line, std::string problem) {
        faults_.push_back({plan_.day, line, std::move(problem)});
    }

    void check_limits(std::size_t index) {
        const std::string& line = lines_[index];
        if (line.empty()) fault(index, "an empty line (a blank line is one blank)");
        if (line.size() > max_line_bytes)
            fault(index, "a line of " + std::to_string(line.size()) + " bytes, more than " +
                             std::to_string(max_line_bytes));
        // A limit apart from the byte limit: 63 bytes with one TAB take 62 + 8 = 70 columns and
        // pass, with two TABs they take 61 + 16 = 77 and fail.
        if (expanded_width(line) > max_expanded_width)
            fault(index, "expands to " + std::to_string(expanded_width(line)) +
                             " columns, more than " + std::to_string(max_expanded_width));
        for (std::size_t at = 0; at < line.size(); ++at) {
            auto byte = static_cast<unsigned char>(line[at]);
            bool printable = byte >= 0x20 && byte <= 0x7E;
            if (byte == 0 && !(at == 2 && is_heading(line)))
                fault(index, "00h at byte " + std::to_string(at) +
                                 ", where only a heading's third byte may hold it");
            else if (byte != 0 && byte != '\t' && !printable)
                fault(index, "byte " + hex_byte(byte) + " at byte " + std::to_string(at) +
                                 ", outside 20h-7Eh, TAB and 00h");
        }
    }

    // Walks the lines as the conventions lay them out; stops at the first
    // line that does not fit, since what follows can no longer be placed.
    void check_shape() {
        std::size_t at = 0;
        if (!expect(at++, date_line(plan_.day), "the date line")) return;
        for (int blank = 0; blank < 3; ++blank)
            if (!expect(at++, " ", "a blank line after the date")) return;
        for (const PlannedChapter& chapter : plan_.chapters) {
            std::string name = std::string(chapter.book) + " " + std::to_string(chapter.chapter);
            if (!expect(at++, heading_line(chapter.book, chapter.chapter), "the heading of " + name))
                return;
            if (!expect(at++, " ", "the blank line under the heading of " + name)) return;
            if (!check_verses(at, chapter, name)) return;
            if (!expect(at++, " ", "the blank line that closes " + name)) return;
        }
        if (at < lines_.size()) fault(at, "a line after the last chapter");
    }

    // Reads the verse lines of one chapter from `at` up to its closing blank
    // line, which it leaves for the caller.
    bool check_verses(std::size_t& at, const PlannedChapter& chapter, const std::string& name) {
        int last = 0;
        int count = 0;
        // Only a line of exactly one blank ends the chapter; an empty line goes on to the form
        // tests and is refused there.
        while (at < lines_.size() && lines_[at] != " ") {
            const std::string& line = lines_[at];
            if (int number = verse_number_of(line)) {
                // A gap is reported but does not stop the walk, and last takes the number found,
                // so verses 1, 2, 4, 5 give one numbering fault, at 4.
                if (number != last + 1)
                    fault(at, "verse " + std::to_string(number) + " of " + name +
                                  " follows verse " + std::to_string(last));
                last = number;
                ++count;
            } else if (!is_continuation(line) || last == 0) {
                // Also reached by a continuation line before the chapter's first verse, while last
                // is still 0, and by a verse numbered 0.
                fault(at, "neither a verse's first line nor its continuation in " + name);
                return false;
            }
            ++at;
        }
        // Here at is the closing blank line, or one past the last line when the document ran out;
        // the caller's expect then reports that end as well.
        if (count != chapter.verses)
            fault(at, name + " has " + std::to_string(count) + " verses, the plan gives " +
                          std::to_string(chapter.verses));
        return true;
    }

    bool expect(std::size_t at, const std::string& wanted, const std::string& what) {
        if (at < lines_.size() && lines_[at] == wanted) return true;
        fault(at, at < lines_.size() ? "not " + what : "the document ends before " + what);
        return false;
    }

    // Held by reference, so the plan and the lines must outlive the Checker; check_document uses
    // it as a temporary within one expression.
    const PlannedDay& plan_;
    const Document& lines_;
    std::vector<DocumentFault> faults_;
};

}  // namespace

std::string describe(const DocumentFault& fault) {
    return "April " + std::to_string(fault.day) + ", line " + std::to_string(fault.line) + ": " +
           fault.problem;
}

std::vector<DocumentFault> check_document(const PlannedDay& plan, const Document& lines) {
    return Checker(plan, lines).run();
}

}  // namespace documents
