// Where the DOS build put its files, and what the tests expect of them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "document_check.h"
#include "tool_io.h"

namespace dos_test {

inline std::string numbered(const char* pattern, int day) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, day);
    return name;
}

inline std::string deliverable_path(int day) { return ELM_DOS_OUTPUT_DIR "/" + numbered("ELM%02d.EXE", day); }
inline std::string document_path(int day) { return ELM_DOCUMENTS_DIR "/" + numbered("ELM%02d.DOC", day); }
inline std::string viewer_image() { return elm_tools::read_file(ELM_DOS_IMAGE); }

inline unsigned word_at(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// A stored line's text with each TAB as eight blanks.
inline std::string expanded(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '\t' ? std::string(8, ' ') : std::string(1, c);
    return out;
}

// The disk copy of a document: every stored line expanded, ended by CR LF.
inline std::string expected_text_copy(const std::string& document) {
    const std::vector<std::string> lines = elm_tools::stored_lines(document).value();
    std::string text;
    for (const std::string& line : lines) text += expanded(line) + "\r\n";
    return text;
}

}  // namespace dos_test
