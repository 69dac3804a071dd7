// Where the generator is built and the SWORD module installed, the committed
// documents are exactly what the generator writes today.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <filesystem>
#include <string>

#include "committed_files.h"
#include "reading_plan.h"

namespace {

#ifdef ELM_DOCUMENTS_GENERATOR

// The exit status with which the generator reports a missing module.
constexpr int module_missing = 2;

TEST(Regenerate, WritesTheCommittedDocumentsByteForByte) {
    std::string pattern = (std::filesystem::temp_directory_path() / "elm-documents-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path directory = pattern;
    std::string command = std::string("'") + ELM_DOCUMENTS_GENERATOR + "' '" + pattern + "'";
    int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == module_missing) {
        std::filesystem::remove_all(directory);
        GTEST_SKIP() << "the SWORD module is not installed";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    for (int day = 1; day <= 30; ++day) {
        std::string name = documents::document_file_name(day);
        std::string written = documents_test::read_file(directory / name);
        std::string committed =
            documents_test::read_file(std::filesystem::path(ELM_DOCUMENTS_DIR) / name);
        EXPECT_FALSE(written.empty()) << name;
        EXPECT_TRUE(written == committed) << name << " differs from the committed file";
    }
    std::filesystem::remove_all(directory);
}

#else

TEST(Regenerate, WritesTheCommittedDocumentsByteForByte) {
    GTEST_SKIP() << "the generator is not built here (no libsword)";
}

#endif

}  // namespace
