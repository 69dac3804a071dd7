// Build tool: turns one stored document (ELMnn.DOC: each line a length byte
// and its bytes) into a C++ source that an elmNN program links, with the
// line count that the DOS image builder writes into the data block.
//
//     elm_embed_document DAY INPUT.DOC OUTPUT.cpp
//
// The document is held to the same check as the DOS image builder's, so
// that an elmNN program carries only what ELMnn.EXE can carry. DAY is 1 to
// 30. OUTPUT.cpp appears whole or is left as it was. Exit status 0 when the
// source is written, 1 when the document or a file is refused, 2 for a bad
// argument.
#include <iostream>
#include <sstream>
#include <string>

#include "document_check.h"
#include "tool_io.h"

namespace {

int fail(const std::string& problem) {
    std::cerr << "elm_embed_document: " << problem << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<unsigned long> day;
    if (argc == 4) day = elm_tools::parse_decimal(argv[1], 1, 30);
    if (!day) {
        std::cerr << "usage: elm_embed_document DAY INPUT.DOC OUTPUT.cpp\n";
        return 2;
    }
    std::string bytes;
    std::string problem = elm_tools::read_whole_file(argv[2], bytes);
    if (!problem.empty()) return fail(problem);
    elm_tools::DocumentCheck checked = elm_tools::check_document(bytes);
    if (!checked.problem.empty()) return fail(std::string(argv[2]) + ": the document " + checked.problem);

    std::ostringstream out;
    out << "// Made by elm_embed_document from " << argv[2] << "; not to be edited.\n"
        << "#include <stddef.h>\n#include <stdint.h>\n\n"
        << "extern const int elm_document_day = " << *day << ";\n"
        << "extern const uint16_t elm_document_lines = " << checked.line_count << ";\n"
        << "extern const size_t elm_document_size = " << bytes.size() << ";\n"
        << "alignas(16) extern const uint8_t elm_document[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    }
    // One byte more, so that the array is never empty.
    out << "\n    0};\n";
    const std::string source = out.str();
    problem = elm_tools::write_all_or_none({{argv[3], source}});
    if (!problem.empty()) return fail(problem);
    return 0;
}
