// elm_image VIEWER_IMAGE DOCUMENT DAY OUTPUT [LINES]
//
// Writes one deliverable. DAY is 1 to 99; with LINES (1 to 32767) the
// document must hold exactly that many stored lines. Nothing is written
// when the document is refused, and OUTPUT appears whole or is left as it
// was. Exit status 0 when the file is written, 1 when a file or the
// document is refused, 2 for a bad argument.
#include <iostream>

#include "image.h"
#include "tool_io.h"

namespace {

int usage() {
    std::cerr << "usage: elm_image VIEWER_IMAGE DOCUMENT DAY OUTPUT [LINES]\n";
    return 2;
}

int fail(const std::string& problem) {
    std::cerr << "elm_image: " << problem << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) return usage();
    std::optional<unsigned long> day = elm_tools::parse_decimal(argv[3], 1, 99);
    std::optional<unsigned long> lines;
    if (argc == 6) lines = elm_tools::parse_decimal(argv[5], 1, elm_tools::max_line_count);
    if (!day || (argc == 6 && !lines)) return usage();

    std::string viewer;
    std::string document;
    std::string problem = elm_tools::read_whole_file(argv[1], viewer);
    if (problem.empty()) problem = elm_tools::read_whole_file(argv[2], document);
    if (!problem.empty()) return fail(problem);
    image::Deliverable built = image::build_deliverable(viewer, document, static_cast<int>(*day), lines);
    if (!built.problem.empty()) return fail(std::string(argv[2]) + ": " + built.problem);
    problem = elm_tools::write_all_or_none({{argv[4], built.bytes}});
    if (!problem.empty()) return fail(problem);
    return 0;
}
