// The one check of a stored document (each line a length byte and its
// bytes) that both the DOS image builder and the terminal build's embedder
// apply, so that the two builds carry the same documents, and the one
// decoding of its lines for the tools, tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image_limits.h"

namespace elm_tools {

// What the viewer handles in a stored line and a document.
constexpr std::size_t max_line_bytes = 128;
constexpr std::size_t max_expanded_width = 128;
constexpr std::size_t max_line_count = 32767;
constexpr std::size_t tab_columns = 8;

// The room that the viewer image (jump, data block and code, from 0100h) may
// take in a deliverable. The document's own limit follows from it and not
// from the viewer of the day, so that a document accepted once stays
// accepted while the viewer grows within this room, and so that the
// terminal build, which has no DOS image, can hold a document to the same
// limit.
constexpr std::uint32_t viewer_image_room = 0x2000;

// The most bytes a document may take: it ends below the room kept for the
// stack at the top of the segment.
constexpr std::size_t max_document_bytes =
    dos_image::document_limit - dos_image::image_origin - viewer_image_room;

// The number of stored lines, or why the document cannot be carried. When
// `expected_lines` is given the document must hold exactly that many.
struct DocumentCheck {
    std::uint16_t line_count = 0;
    std::string problem;  // empty when the document may be carried; else it follows "the document "
};

// The columns that a line takes with each TAB expanded to tab_columns
// blanks, as the viewer shows and copies it.
std::size_t expanded_width(std::string_view line);

DocumentCheck check_document(std::string_view stored, std::optional<std::size_t> expected_lines = {});

// The lines of a stored document in order, or nothing when the last one runs
// past the end. It checks nothing else; check_document does.
std::optional<std::vector<std::string>> stored_lines(std::string_view stored);

}  // namespace elm_tools
