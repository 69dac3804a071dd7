// elm_image VIEWER_IMAGE DOCUMENT DAY OUTPUT [LINES]
//
// Writes one deliverable. With LINES the document must hold exactly that
// many stored lines. Nothing is written when the document is refused.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "image.h"

namespace {

bool read_file(const char* path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: elm_image VIEWER_IMAGE DOCUMENT DAY OUTPUT [LINES]\n";
        return 2;
    }
    std::string viewer;
    std::string document;
    if (!read_file(argv[1], viewer)) {
        std::cerr << "elm_image: cannot read " << argv[1] << "\n";
        return 1;
    }
    if (!read_file(argv[2], document)) {
        std::cerr << "elm_image: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::optional<std::size_t> lines;
    if (argc == 6) lines = std::strtoul(argv[5], nullptr, 10);
    image::Deliverable built = image::build_deliverable(viewer, document, std::atoi(argv[3]), lines);
    if (!built.problem.empty()) {
        std::cerr << "elm_image: " << argv[2] << ": " << built.problem << "\n";
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out.write(built.bytes.data(), static_cast<std::streamsize>(built.bytes.size()));
    if (!out.flush()) {
        std::cerr << "elm_image: cannot write " << argv[4] << "\n";
        return 1;
    }
    return 0;
}
