// The thirty deliverables as files: header, jump, data block, code and the
// document at the end with nothing after it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data_block_init.h"
#include "dos_files.h"
#include "image.h"
#include "image_limits.h"

namespace {

using dos_test::word_at;

// Four paragraphs of 16 bytes, the header size that the file itself states at offset 08h.
constexpr std::size_t header = 64;
// Image offset X lies at file offset X - 0C0h.
constexpr std::size_t file_offset(std::size_t image_offset) { return image_offset - 0x100 + header; }

// The parameter is the day. Each test reads the finished deliverable afresh and holds it against
// the document and the viewer image it was built from.
class Deliverable : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        day = GetParam();
        file = elm_tools::read_file(dos_test::deliverable_path(day));
        document = elm_tools::read_file(dos_test::document_path(day));
        viewer = dos_test::viewer_image();
        ASSERT_FALSE(file.empty()) << dos_test::deliverable_path(day);
        ASSERT_FALSE(document.empty()) << dos_test::document_path(day);
        // The viewer has to reach past the start-up code's offset 5D1h, or the length in the code
        // comparison would wrap below zero. A failed assertion here keeps the test body from
        // running.
        ASSERT_GT(viewer.size(), 0x5D1u - 0x100u);
    }

    // Counted from the document rather than read from the deliverable, so that the stored count is
    // tested against an independent value.
    unsigned lines_of_document() const {
        return static_cast<unsigned>(elm_tools::stored_lines(document).value().size());
    }

    int day = 0;
    std::string file, document, viewer;
};

TEST_P(Deliverable, HeaderHasTheSizeFieldsOfTheFileAndTheFixedFields) {
    const std::size_t size = file.size();
    // A started paragraph counts as a whole one, hence the 15 added before the division.
    const std::size_t image_paragraphs = (size - header + 15) / 16;
    EXPECT_EQ(file.substr(0, 2), "MZ");
    EXPECT_EQ(word_at(file, 0x02), size % 512);
    EXPECT_EQ(word_at(file, 0x04), (size + 511) / 512);
    EXPECT_EQ(word_at(file, 0x0A), 0x1000 - image_paragraphs);
    struct Fixed { std::size_t at; unsigned value; };
    // CS is FFF0h, which is 10h paragraphs below the load segment, and IP is 0100h. The two cancel
    // out, so execution starts at the first byte behind the header while offsets run from 100h as
    // in a COM program. SS has the same value, so code and stack share the segment, with SP at
    // FFFEh.
    for (Fixed f : {Fixed{0x06, 0}, Fixed{0x08, 4}, Fixed{0x0C, 0xFFFF}, Fixed{0x0E, 0xFFF0}, Fixed{0x10, 0xFFFE},
                    Fixed{0x12, 0}, Fixed{0x14, 0x0100}, Fixed{0x16, 0xFFF0}, Fixed{0x18, 0x0040},
                    Fixed{0x1A, 0}}) {
        EXPECT_EQ(word_at(file, f.at), f.value) << "header offset " << f.at;
    }
    // From 1Ch to the header's end at 40h.
    EXPECT_EQ(file.substr(0x1C, 36), std::string(36, '\0'));
    // Image and free space make exactly one 64 KB segment from the load segment.
    EXPECT_EQ(image_paragraphs + word_at(file, 0x0A), 0x1000u);
}

TEST_P(Deliverable, JumpLeadsOverTheDataBlockToTheStartUpCode) {
    // E9h is a near jump whose word counts from the next instruction, at 103h.
    EXPECT_EQ(static_cast<unsigned char>(file[file_offset(0x100)]), 0xE9);
    EXPECT_EQ(word_at(file, file_offset(0x101)), 0x04CEu);  // 0103h + 04CEh = 05D1h
}

TEST_P(Deliverable, DataBlockHoldsEveryInitialValueWithThisDocumentsCountAndDay) {
    const DataBlock expected = initial_data_block(static_cast<uint16_t>(lines_of_document()), day);
    const std::string block = file.substr(file_offset(0x103), sizeof(DataBlock));
    // 4CEh bytes, the same distance that the jump skips. A data block that grew or shrank would
    // move the code away from the jump's target.
    ASSERT_EQ(block.size(), 0x5D1u - 0x103u);
    // Compared one byte at a time so that a failure names the first differing image offset.
    for (std::size_t i = 0; i < sizeof(DataBlock); ++i) {
        ASSERT_EQ(static_cast<unsigned char>(block[i]), reinterpret_cast<const unsigned char*>(&expected)[i])
            << "image offset " << std::hex << (0x103 + i);
    }
    // Landmarks at their image offsets, read from the file itself.
    using namespace std::string_literals;
    // These bytes are written out by hand, so they also catch a mistake in initial_data_block,
    // which the comparison above would share. Strings with zeros inside need the `s` suffix; a
    // plain literal would end at the first zero.
    struct Landmark { std::size_t image_offset; std::string bytes; };
    const Landmark landmarks[] = {
        {0x105, "\x1F\x4E\x20\xE0\x50\xE1\x07\xE2"s},  // the display settings
        {0x3BB, "\x01\x01\x00\x00\x00\x00\x00\x00\x01\x00\r\n"s},  // no_retrace_wait .. line end
        {0x3CB, "\x18\x00\x00\x00\x07\x01\x00\f\f"s},  // page_lines .. form feeds
        {0x3D6, "\x03\x00\x00\x00\x00\x30\x39\x01"s},  // page_field
        {0x3E7, "\x0C\x00"s + std::string(12, '\0') + "\x20\x80"s},  // find_field
        {0x406, "Printer ready? <y/n>: "},
        {0x460, "DOS Write Error.\r\n"},
        {0x486, "Unknown Parameter.\x12\x00\r\nCom File"s},
        {0x521, "\r\n\x89\x00 Press Any Key"s},  // the banner's end, its length, the pause text
        {0x574, " Page:     \x0B ESC:Exit"s},
        {0x5CC, "     \xFC"s},  // the status text's last blanks to 05D0h, then the start-up code's CLD
    };
    for (const Landmark& l : landmarks) {
        EXPECT_EQ(file.substr(file_offset(l.image_offset), l.bytes.size()), l.bytes)
            << "image offset " << std::hex << l.image_offset;
    }
    // The two fields that differ between deliverables, at their fixed places.
    EXPECT_EQ(word_at(file, file_offset(0x103)), lines_of_document());
    // Ten bytes: the nine of the name and its closing zero. The day digits at 122h are the fourth
    // and fifth characters of this same name.
    EXPECT_EQ(file.substr(file_offset(0x11F), 10), dos_test::numbered("ELM%02d.TXT", day) + '\0');
    EXPECT_EQ(file.substr(file_offset(0x122), 2), dos_test::numbered("%02d", day));
}

TEST_P(Deliverable, CodeIsTheSharedViewerImage) {
    // Index of the start-up code in the viewer image, which has no header; in the file it lies 64
    // bytes further on. The compared length stops at the viewer's end, before the document.
    const std::size_t code_start = 0x5D1 - 0x100;
    EXPECT_TRUE(file.compare(header + code_start, viewer.size() - code_start, viewer, code_start) == 0);
}

TEST_P(Deliverable, DocumentClosesTheFileAndEndsBelowTheStack) {
    EXPECT_EQ(file.size(), header + viewer.size() + document.size());
    // The substring runs to the end of the file, so padding or a trailing byte would fail here
    // too.
    EXPECT_EQ(file.substr(header + viewer.size()), document);
    EXPECT_LE(0x100 + viewer.size() + document.size(), dos_image::document_limit);
}

// The upper bound is exclusive: days 1 to 30, with the day in each test's name, as in ELM09.
INSTANTIATE_TEST_SUITE_P(April, Deliverable, testing::Range(1, 31),
                         [](const testing::TestParamInfo<int>& info) {
                             return dos_test::numbered("ELM%02d", info.param);
                         });

// Day 1 is the reference for the other 29. Documents differ in content and length, so the
// comparison stops where the viewer ends.
TEST(Deliverables, SameViewerBytesExceptCountAndDay) {
    const std::string first = elm_tools::read_file(dos_test::deliverable_path(1));
    const std::size_t viewer_size = dos_test::viewer_image().size();
    for (int day = 2; day <= 30; ++day) {
        const std::string other = elm_tools::read_file(dos_test::deliverable_path(day));
        ASSERT_GE(other.size(), header + viewer_size);
        for (std::size_t i = 0; i < viewer_size; ++i) {
            const std::size_t image_offset = 0x100 + i;
            // 103h and 104h are the two bytes of the line count; 122h and 123h are the day's
            // digits in the file name.
            if (image_offset == 0x103 || image_offset == 0x104 || image_offset == 0x122 || image_offset == 0x123) {
                continue;
            }
            ASSERT_EQ(first[header + i], other[header + i]) << "day " << day << ", image offset " << std::hex
                                                            << image_offset;
        }
    }
}

}  // namespace
