// Build tool: turns one stored document (ELMnn.DOC: each line a length byte
// and its bytes) into a C++ source that an elmNN program links, with the
// line count that the DOS image builder writes into the data block.
//
//     elm_embed_document DAY INPUT.DOC OUTPUT.cpp
//
// Exit status 0 when the source is written, 1 when the document is not
// whole (its last line runs past the end) or a file fails.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr long longest_document = 32767;  // line indexes are signed 16-bit

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: elm_embed_document DAY INPUT.DOC OUTPUT.cpp\n";
        return 1;
    }
    int day = std::atoi(argv[1]);
    std::ifstream input(argv[2], std::ios::binary);
    if (day < 1 || day > 30 || !input) {
        std::cerr << "elm_embed_document: cannot read " << argv[2] << " for day " << argv[1] << "\n";
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    long lines = 0;
    for (size_t at = 0; at < bytes.size(); ++lines) {
        at += 1 + static_cast<unsigned char>(bytes[at]);
        if (at > bytes.size()) {
            std::cerr << "elm_embed_document: " << argv[2] << ": line " << lines << " runs past the end\n";
            return 1;
        }
    }
    if (lines > longest_document) {
        std::cerr << "elm_embed_document: " << argv[2] << ": more than " << longest_document << " lines\n";
        return 1;
    }
    std::ostringstream out;
    out << "// Made by elm_embed_document from " << argv[2] << "; not to be edited.\n"
        << "#include <stddef.h>\n#include <stdint.h>\n\n"
        << "extern const int elm_document_day = " << day << ";\n"
        << "extern const uint16_t elm_document_lines = " << lines << ";\n"
        << "extern const size_t elm_document_size = " << bytes.size() << ";\n"
        << "alignas(16) extern const uint8_t elm_document[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    }
    // One byte more, so that an empty document still has an array.
    out << "\n    0};\n";
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output << out.str();
    output.close();
    if (!output) {
        std::cerr << "elm_embed_document: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
