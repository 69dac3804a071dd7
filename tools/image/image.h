// Building one deliverable, ELMnn.EXE, from the shared viewer image and one
// document in stored-line form.
//
// The file is a 64-byte DOS executable header with no relocations, then the
// image that DOS loads at offset 0100h of the program's segment: the viewer
// image as the link made it, with the line count and the day digits of the
// stored name written in, and the document appended with nothing after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data_block.h"
#include "document_check.h"
#include "image_limits.h"

namespace image {

constexpr std::size_t header_size = 64;

// Image offsets of the data block's fields that the builder reads or writes.
constexpr std::uint32_t line_count_offset = data_block_origin + offsetof(DataBlock, line_count);
constexpr std::uint32_t stored_name_offset = data_block_origin + offsetof(DataBlock, stored_name);
constexpr std::uint32_t data_block_end = data_block_origin + sizeof(DataBlock);

// The three header fields that follow from the file's size.
struct SizeFields {
    std::uint16_t last_page_bytes;       // 02h: size mod 512
    std::uint16_t pages;                 // 04h: size / 512, rounded up
    std::uint16_t min_extra_paragraphs;  // 0Ah: 1000h less the image's paragraphs
};

SizeFields size_fields(std::uint32_t file_size);

// The whole header for a file of `file_size` bytes.
std::array<std::uint8_t, header_size> executable_header(std::uint32_t file_size);

struct Deliverable {
    std::string bytes;    // the whole file
    std::string problem;  // empty when the file was built
};

// The file for `document` behind `viewer_image` (the linked image from
// 0100h up to the document's place), with `line_count` and the day written
// in and no check at all: the tests use it to run documents that break the
// limits. The day is taken modulo 100.
std::string assemble(std::string_view viewer_image, std::string_view document, int day, std::uint16_t line_count);

// The same after the checks: the viewer image and its room, and the
// document check that the terminal build's embedder applies too.
Deliverable build_deliverable(std::string_view viewer_image, std::string_view document, int day,
                              std::optional<std::size_t> expected_lines = {});

}  // namespace image
