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

}  // namespace dos_test
