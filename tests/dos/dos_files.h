// Where the DOS build put its files, and reading them.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace dos_test {

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline std::string numbered(const char* pattern, int day) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, day);
    return name;
}

inline std::string deliverable_path(int day) { return ELM_DOS_OUTPUT_DIR "/" + numbered("ELM%02d.EXE", day); }
inline std::string document_path(int day) { return ELM_DOCUMENTS_DIR "/" + numbered("ELM%02d.DOC", day); }
inline std::string viewer_image() { return read_file(ELM_DOS_IMAGE); }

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
    std::string text;
    for (std::size_t at = 0; at < document.size();) {
        std::size_t length = static_cast<unsigned char>(document[at]);
        text += expanded(document.substr(at + 1, length)) + "\r\n";
        at += 1 + length;
    }
    return text;
}

}  // namespace dos_test
