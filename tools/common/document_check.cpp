/*
 * Decides whether a document of length-prefixed lines can be carried, and takes such a document
 * apart into its lines. check_document lets walk_lines step from length byte to length byte and
 * then judges, from the line count and offset that the walk leaves behind, whether the count, the
 * end and the total size are right. A line count is given only when no problem was found.
 */
#include "document_check.h"

namespace elm_tools {

namespace {

std::string line_problem(std::size_t index, const char* what) {
    return "line " + std::to_string(index) + " " + what;
}

// Why the lines cannot be carried, or nothing; `lines` and `at` tell how far
// the walk went. Without an expected count the walk ends only at the last
// byte.
std::string walk_lines(std::string_view stored, std::optional<std::size_t> expected_lines, std::size_t& lines,
                       std::size_t& at) {
    while (at < stored.size() && !(expected_lines && lines == *expected_lines)) {
        // Read through uint8_t, because a plain char may be signed: the byte 80h must give 128,
        // not a negative number turned into a huge size.
        std::size_t length = static_cast<std::uint8_t>(stored[at]);
        if (length > max_line_bytes) return line_problem(lines, "is longer than 128 bytes");
        if (at + 1 + length > stored.size()) return line_problem(lines, "runs past the end of the document");
        if (expanded_width(stored.substr(at + 1, length)) > max_expanded_width) {
            return line_problem(lines, "is wider than 128 columns once its tabs are expanded");
        }
        at += 1 + length;
        if (++lines > max_line_count) return "holds more than 32767 lines";
    }
    return "";
}

}  // namespace

std::size_t expanded_width(std::string_view line) {
    std::size_t width = 0;
    // A TAB counts a flat eight columns wherever it stands, so a letter, a TAB and a letter take 1
    // + 8 + 1 = 10.
    for (char c : line) width += c == '\t' ? tab_columns : 1;
    return width;
}

DocumentCheck check_document(std::string_view stored, std::optional<std::size_t> expected_lines) {
    DocumentCheck result;
    if (stored.empty()) {
        result.problem = "is empty: a document holds at least its date line";
        return result;
    }
    std::size_t lines = 0;
    std::size_t at = 0;
    result.problem = walk_lines(stored, expected_lines, lines, at);
    if (!result.problem.empty()) return result;
    if (expected_lines && lines != *expected_lines) {
        result.problem = "holds " + std::to_string(lines) + " lines, not the " +
                         std::to_string(*expected_lines) + " expected";
    } else if (at != stored.size()) {
        // Reached only with an expected count: with 2 expected and three one-byte lines stored (6
        // bytes), the walk stops at 4 and 2 bytes trail.
        result.problem = "has " + std::to_string(stored.size() - at) + " trailing bytes after the " +
                         std::to_string(lines) + " lines expected";
    } else if (stored.size() > max_document_bytes) {
        result.problem = "is " + std::to_string(stored.size()) + " bytes long, more than the " +
                         std::to_string(max_document_bytes) + " that fit below the " +
                         std::to_string(dos_image::stack_reserve) + " bytes kept for the stack";
    } else {
        // The cast loses nothing, since the walk refuses more than 32767 lines.
        result.line_count = static_cast<std::uint16_t>(lines);
    }
    return result;
}

std::optional<std::vector<std::string>> stored_lines(std::string_view stored) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < stored.size()) {
        std::size_t length = static_cast<std::uint8_t>(stored[at]);
        if (at + 1 + length > stored.size()) return std::nullopt;
        lines.emplace_back(stored.substr(at + 1, length));
        at += 1 + length;
    }
    return lines;
}

}  // namespace elm_tools
