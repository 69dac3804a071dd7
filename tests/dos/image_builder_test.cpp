// The deliverable builder: the header arithmetic and the documents that it
// refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos_files.h"
#include "image.h"
#include "image_limits.h"

namespace {

TEST(HeaderArithmetic, SizeFieldsFollowFromTheFileSize) {
    struct Case { std::uint32_t size; std::uint16_t last_page, pages, min_extra; };
    for (Case c : {Case{25534, 446, 50, 0x09C8},
                   Case{20224, 256, 40, 0x0B14},
                   Case{20480, 0, 40, 0x0B04},     // a whole number of pages
                   Case{20481, 1, 41, 0x0B03},     // one byte into the next page
                   Case{4115 + 64, 0x0053, 9, 0x0EFE}}) {
        SCOPED_TRACE(c.size);
        image::SizeFields fields = image::size_fields(c.size);
        EXPECT_EQ(fields.last_page_bytes, c.last_page);
        EXPECT_EQ(fields.pages, c.pages);
        EXPECT_EQ(fields.min_extra_paragraphs, c.min_extra);
        auto header = image::executable_header(c.size);
        std::string bytes(header.begin(), header.end());
        EXPECT_EQ(dos_test::word_at(bytes, 0x02), c.last_page);
        EXPECT_EQ(dos_test::word_at(bytes, 0x04), c.pages);
        EXPECT_EQ(dos_test::word_at(bytes, 0x0A), c.min_extra);
    }
}

std::string stored_line(const std::string& text) { return static_cast<char>(text.size()) + text; }

std::string lines_of_one_blank(std::size_t count) {
    std::string stored;
    for (std::size_t i = 0; i < count; ++i) stored += stored_line(" ");
    return stored;
}

TEST(DocumentCheck, AcceptsLinesUpToTheViewersLimits) {
    const std::string document = stored_line("") + stored_line(std::string(128, 'x')) +
                                 stored_line(std::string(16, '\t')) + stored_line("\t ok");
    image::DocumentCheck checked = image::check_document(document);
    EXPECT_EQ(checked.problem, "");
    EXPECT_EQ(checked.line_count, 4);
    EXPECT_EQ(image::check_document(document, 4).problem, "");
    EXPECT_EQ(image::check_document(lines_of_one_blank(32767)).line_count, 32767);
}

TEST(DocumentCheck, RefusesWhatTheViewerCannotCarry) {
    struct Case { const char* what; std::string document; std::optional<std::size_t> lines; const char* problem; };
    const Case cases[] = {
        {"a line of 129 bytes", stored_line("a") + stored_line(std::string(129, 'x')), {},
         "line 1 is longer than 128 bytes"},
        {"17 tabs", stored_line(std::string(17, '\t')), {},
         "line 0 is wider than 128 columns once its tabs are expanded"},
        {"121 bytes behind one tab", stored_line('\t' + std::string(121, 'x')), {},
         "line 0 is wider than 128 columns once its tabs are expanded"},
        {"a cut last line", stored_line("abc") + std::string("\x05" "ab"), {},
         "line 1 runs past the end of the document"},
        {"32768 lines", lines_of_one_blank(32768), {}, "more than 32767 lines"},
        {"fewer lines than expected", lines_of_one_blank(3), 4, "holds 3 lines, not the 4 expected"},
        {"bytes after the expected lines", lines_of_one_blank(3), 2,
         "has 2 trailing bytes after the 2 lines expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(image::check_document(c.document, c.lines).problem, c.problem);
    }
}

TEST(BuildDeliverable, KeepsTheStacksRoomFreeOfTheDocument) {
    const std::string viewer = dos_test::viewer_image();
    ASSERT_FALSE(viewer.empty());
    // Fill the segment with 128-byte lines up to the last byte the document may use.
    const std::size_t room = dos_image::document_limit - 0x100 - viewer.size();
    std::string fits;
    while (fits.size() + 129 <= room) fits += stored_line(std::string(128, 'x'));
    fits += stored_line(std::string(room - fits.size() - 1, 'x'));
    ASSERT_EQ(fits.size(), room);

    image::Deliverable built = image::build_deliverable(viewer, fits, 7);
    EXPECT_EQ(built.problem, "");
    EXPECT_EQ(built.bytes.size(), 64 + viewer.size() + room);

    image::Deliverable refused = image::build_deliverable(viewer, fits + stored_line(""), 7);
    EXPECT_NE(refused.problem.find("stack"), std::string::npos) << refused.problem;
    EXPECT_TRUE(refused.bytes.empty());
}

TEST(BuildDeliverable, WritesCountAndDayAndAppendsTheDocument) {
    const std::string viewer = dos_test::viewer_image();
    const std::string document = stored_line("\t\t\t\t    April 9") + stored_line(" ");
    image::Deliverable built = image::build_deliverable(viewer, document, 9);
    ASSERT_EQ(built.problem, "");
    EXPECT_EQ(dos_test::word_at(built.bytes, 64 + 3), 2u);
    EXPECT_EQ(built.bytes.substr(64 + 0x1F, 9), "ELM09.TXT");
    EXPECT_EQ(built.bytes.substr(64 + viewer.size()), document);
}

TEST(ImageTool, RefusesWithAMessageAndWritesNothing) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "elm_image_tool_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path bad = dir / "BAD.DOC", out = dir / "BAD.EXE", log = dir / "log";
    std::filesystem::remove(out);
    std::ofstream(bad, std::ios::binary) << stored_line(std::string(130, 'x'));
    const std::string command = std::string(ELM_IMAGE_TOOL) + " " ELM_DOS_IMAGE " " + bad.string() + " 1 " +
                                out.string() + " 2>" + log.string();
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(dos_test::read_file(log.string()).find("longer than 128 bytes"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
