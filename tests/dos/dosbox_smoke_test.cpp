// ELM04.EXE in DOSBox: Alt-F, Y writes the text copy, Esc leaves. The copy
// holds every line with its tabs expanded to eight blanks, ended by CR LF.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos_files.h"

namespace {

TEST(DosBox, AltFWritesTheTextCopyAndEscLeaves) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("elm_dosbox_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(dos_test::deliverable_path(4), dir / "ELM04.EXE");

    const std::string command = std::string(ELM_DOSBOX_RUNNER) + " " + dir.string() + " ELM04.EXE alt+f y Escape";
    ASSERT_EQ(std::system(command.c_str()), 0) << elm_tools::read_file((dir / "dosbox.log").string());

    const std::string copy = elm_tools::read_file((dir / "ELM04.TXT").string());
    const std::string expected = dos_test::expected_text_copy(elm_tools::read_file(dos_test::document_path(4)));
    EXPECT_EQ(copy.size(), expected.size());
    EXPECT_TRUE(copy == expected);
    std::filesystem::remove_all(dir);
}

}  // namespace
