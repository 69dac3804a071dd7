// Where the generator is built and the SWORD module installed, the committed
// documents are exactly what the generator writes today, and a write that
// fails part of the way leaves every document as it was.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "reading_plan.h"
#include "scratch_directory.h"
#include "tool_io.h"

namespace {

#ifdef ELM_DOCUMENTS_GENERATOR

// The exit status with which the generator reports a missing module.
constexpr int module_missing = 2;

class Regenerate : public testing::Test {
protected:
    // The generator's exit status when it ran into `directory` after the
    // shell commands in `before`; the test is skipped without the module.
    int generate(const std::string& before = "") {
        std::string command = before + "'" + ELM_DOCUMENTS_GENERATOR + "' '" + directory.string() + "'";
        int status = std::system(command.c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == module_missing) {
            skipped = true;
            return module_missing;
        }
        EXPECT_TRUE(WIFEXITED(status)) << command << " ended by a signal";
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    elmtest::ScratchDirectory scratch;
    const std::filesystem::path& directory = scratch.path();
    bool skipped = false;
};

TEST_F(Regenerate, WritesTheCommittedDocumentsByteForByte) {
    int status = generate();
    if (skipped) GTEST_SKIP() << "the SWORD module is not installed";
    ASSERT_EQ(status, 0);
    for (int day = 1; day <= 30; ++day) {
        std::string name = documents::document_file_name(day);
        std::string written = elm_tools::read_file(directory / name);
        std::string committed =
            elm_tools::read_file(std::filesystem::path(ELM_DOCUMENTS_DIR) / name);
        EXPECT_FALSE(written.empty()) << name;
        EXPECT_TRUE(written == committed) << name << " differs from the committed file";
    }
}

TEST_F(Regenerate, AFileSizeLimitPartWayLeavesEveryDocumentAsItWas) {
    for (int day = 1; day <= 30; ++day)
        std::ofstream(directory / documents::document_file_name(day)) << "earlier";
    // 32 blocks of 512 bytes: the smaller documents fit, ELM02 and the
    // larger ones do not.
    int status = generate("ulimit -f 32; ");
    if (skipped) GTEST_SKIP() << "the SWORD module is not installed";
    EXPECT_EQ(status, 1);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++files;
        EXPECT_EQ(elm_tools::read_file(entry.path()), "earlier") << entry.path();
    }
    EXPECT_EQ(files, 30) << "a temporary file was left behind";
}

#else

TEST(Regenerate, WritesTheCommittedDocumentsByteForByte) {
    GTEST_SKIP() << "the generator is not built here (no libsword)";
}

#endif

}  // namespace
