#include "image.h"

namespace image {

namespace {

using dos_image::image_origin;

constexpr std::uint32_t page_size = 512;
constexpr std::uint32_t paragraph = 16;
constexpr std::uint32_t segment_paragraphs = 0x1000;  // 64 KB
constexpr std::uint8_t tab = 0x09;
constexpr std::uint8_t near_jump = 0xE9;
constexpr std::string_view unnumbered_name = "ELM00.TXT";

void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::string line_problem(std::size_t index, const char* what) {
    return "line " + std::to_string(index) + " " + what;
}

}  // namespace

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
    put16(&h[0x14], image_origin);
    put16(&h[0x16], 0xFFF0);
    put16(&h[0x18], header_size);  // the empty relocation table
    put16(&h[0x1A], 0);            // overlay number
    return h;
}

DocumentCheck check_document(std::string_view stored, std::optional<std::size_t> expected_lines) {
    DocumentCheck result;
    std::size_t at = 0;
    std::size_t lines = 0;
    while (at < stored.size() && !(expected_lines && lines == *expected_lines)) {
        std::size_t length = static_cast<std::uint8_t>(stored[at]);
        if (length > max_line_bytes) {
            result.problem = line_problem(lines, "is longer than 128 bytes");
            return result;
        }
        if (at + 1 + length > stored.size()) {
            result.problem = line_problem(lines, "runs past the end of the document");
            return result;
        }
        std::size_t width = 0;
        for (std::size_t i = 0; i < length; ++i) {
            width += static_cast<std::uint8_t>(stored[at + 1 + i]) == tab ? tab_columns : 1;
        }
        if (width > max_expanded_width) {
            result.problem = line_problem(lines, "is wider than 128 columns once its tabs are expanded");
            return result;
        }
        at += 1 + length;
        if (++lines > max_line_count) {
            result.problem = "more than 32767 lines";
            return result;
        }
    }
    // Without an expected count the walk ends only at the last byte.
    if (expected_lines && lines != *expected_lines) {
        result.problem = "holds " + std::to_string(lines) + " lines, not the " +
                         std::to_string(*expected_lines) + " expected";
    } else if (at != stored.size()) {
        result.problem = "has " + std::to_string(stored.size() - at) + " trailing bytes after the " +
                         std::to_string(lines) + " lines expected";
    } else {
        result.line_count = static_cast<std::uint16_t>(lines);
    }
    return result;
}

std::string assemble(std::string_view viewer_image, std::string_view document, int day, std::uint16_t line_count) {
    std::string image(viewer_image);
    day %= 100;
    put16(reinterpret_cast<std::uint8_t*>(&image[line_count_offset - image_origin]), line_count);
    image[day_digits_offset - image_origin] = static_cast<char>('0' + day / 10);
    image[day_digits_offset - image_origin + 1] = static_cast<char>('0' + day % 10);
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
    if (viewer_image.size() < data_block_end - image_origin ||
        static_cast<std::uint8_t>(viewer_image[0]) != near_jump ||
        viewer_image.substr(stored_name_offset - image_origin, unnumbered_name.size()) != unnumbered_name) {
        out.problem = "the viewer image does not begin with the jump and the data block";
        return out;
    }
    DocumentCheck checked = check_document(document, expected_lines);
    if (!checked.problem.empty()) {
        out.problem = "the document " + checked.problem;
        return out;
    }
    std::uint32_t image_end = image_origin + viewer_image.size() + document.size();
    if (image_end > dos_image::document_limit) {
        out.problem = "the document ends at offset " + std::to_string(image_end) +
                      ", above " + std::to_string(dos_image::document_limit) +
                      ": it would leave the stack less than the " +
                      std::to_string(dos_image::stack_reserve) + " bytes that the viewer needs";
        return out;
    }

    out.bytes = assemble(viewer_image, document, day, checked.line_count);
    return out;
}

}  // namespace image
