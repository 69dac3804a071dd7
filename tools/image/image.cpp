/*
 * Joins a linked viewer image and a document into one DOS executable held in memory. The checked
 * path refuses a bad day, viewer image or document with a message, then hands over to the
 * unchecked assembly, which stamps the data block, appends the document and puts the header in
 * front. The header comes last because its size fields depend on the finished image.
 */
#include "image.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "data_block_init.h"

namespace image {

namespace {

using dos_image::image_origin;

constexpr std::uint32_t page_size = 512;
constexpr std::uint32_t paragraph = 16;
constexpr std::uint32_t segment_paragraphs = 0x1000;  // 64 KB
constexpr std::uint8_t near_jump = 0xE9;
// The name the data block must still hold before stamping; a block with other day digits is
// refused.
constexpr std::string_view unnumbered_name = "ELM00.TXT";

static_assert(std::endian::native == std::endian::little && std::is_trivially_copyable_v<DataBlock>,
              "the data block is copied in and out of the image as the host lays it out");

void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// The size must be at least header_size, or the subtraction wraps. For 10000 bytes the image is
// 9936 bytes or 621 paragraphs, giving 272 bytes in the last page, 20 pages and 4096 - 621 = 3475
// extra paragraphs. Image and extra memory together thus make up 64 KB.
SizeFields size_fields(std::uint32_t file_size) {
    std::uint32_t image_size = file_size - header_size;
    std::uint32_t image_paragraphs = (image_size + paragraph - 1) / paragraph;
    return SizeFields{static_cast<std::uint16_t>(file_size % page_size),
                      static_cast<std::uint16_t>((file_size + page_size - 1) / page_size),
                      static_cast<std::uint16_t>(segment_paragraphs - image_paragraphs)};
}

std::array<std::uint8_t, header_size> executable_header(std::uint32_t file_size) {
    std::array<std::uint8_t, header_size> h{};
    SizeFields sizes = size_fields(file_size);
    h[0x00] = 'M';
    h[0x01] = 'Z';
    put16(&h[0x02], sizes.last_page_bytes);
    put16(&h[0x04], sizes.pages);
    put16(&h[0x06], 0);                       // relocation items
    put16(&h[0x08], header_size / paragraph);  // header paragraphs
    put16(&h[0x0A], sizes.min_extra_paragraphs);
    put16(&h[0x0C], 0xFFFF);  // maximum extra paragraphs
    // Code and stack in the segment of the program segment prefix, 10h
    // paragraphs below the load segment: the image runs as a memory image.
    put16(&h[0x0E], 0xFFF0);
    put16(&h[0x10], dos_image::stack_top);
    put16(&h[0x12], 0);  // checksum
    // Offset 0100h in a segment 10h paragraphs below the load segment is the image's first byte,
    // where the viewer's jump stands.
    put16(&h[0x14], image_origin);
    put16(&h[0x16], 0xFFF0);
    put16(&h[0x18], header_size);  // the empty relocation table
    put16(&h[0x1A], 0);            // overlay number
    return h;
}

std::string assemble(std::string_view viewer_image, std::string_view document, int day, std::uint16_t line_count) {
    std::string image(viewer_image);
    // The data block as the DOS viewer lays it out, which the host's layout
    // of DataBlock matches field for field and byte for byte.
    DataBlock block;
    // Block offsets count from the segment's start, while the string begins at image_origin, hence
    // the subtraction. The viewer image must reach data_block_end.
    char* block_bytes = &image[data_block_origin - image_origin];
    std::memcpy(&block, block_bytes, sizeof block);
    stamp_document(block, line_count, day);
    std::memcpy(block_bytes, &block, sizeof block);
    // Appending may move the string's storage, so block_bytes must not be used after this.
    image.append(document);

    auto header = executable_header(static_cast<std::uint32_t>(header_size + image.size()));
    std::string file(header.begin(), header.end());
    return file + image;
}

Deliverable build_deliverable(std::string_view viewer_image, std::string_view document, int day,
                              std::optional<std::size_t> expected_lines) {
    Deliverable out;
    if (day < 1 || day > 99) {
        out.problem = "the day must be 1 to 99";
        return out;
    }
    // The size test comes first: it keeps the index and substr below within the image.
    if (viewer_image.size() < data_block_end - image_origin ||
        static_cast<std::uint8_t>(viewer_image[0]) != near_jump ||
        viewer_image.substr(stored_name_offset - image_origin, unnumbered_name.size()) != unnumbered_name) {
        out.problem = "the viewer image does not begin with the jump and the data block";
        return out;
    }
    if (viewer_image.size() > elm_tools::viewer_image_room) {
        out.problem = "the viewer image is " + std::to_string(viewer_image.size()) + " bytes, more than the " +
                      std::to_string(elm_tools::viewer_image_room) + " kept for it below the document";
        return out;
    }
    elm_tools::DocumentCheck checked = elm_tools::check_document(document, expected_lines);
    if (!checked.problem.empty()) {
        out.problem = "the document " + checked.problem;
        return out;
    }

    // The stamped line count is the one the check found, not the caller's expected number.
    out.bytes = assemble(viewer_image, document, day, checked.line_count);
    return out;
}

}  // namespace image
