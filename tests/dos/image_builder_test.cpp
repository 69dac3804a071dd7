// The deliverable builder: the header arithmetic, the documents that it
// refuses, and the two tools that build from a document, elm_image and
// elm_embed_document, run as the build runs them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document_check.h"
#include "dos_files.h"
#include "image.h"
#include "image_limits.h"
#include "scratch_directory.h"

namespace {

// Each case gives a file size, header included, and the three header words that follow from it.
// For 25534 bytes, 49 full pages of 512 leave 446, so the last page holds 446 and the count is 50.
// The 25470 bytes behind the 64-byte header round up to 1592 paragraphs (638h), and 1000h - 638h =
// 09C8h.
TEST(HeaderArithmetic, SizeFieldsFollowFromTheFileSize) {
    struct Case { std::uint32_t size; std::uint16_t last_page, pages, min_extra; };
    // 20480 and 20481 straddle a page boundary: an exact multiple of 512 stores 0, not 512, as its
    // last-page size, and one byte more opens page 41. That byte also starts a new paragraph, so
    // the extra memory drops from 0B04h to 0B03h.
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
        // The fields are checked a second time as stored words, which catches a right value
        // written at the wrong offset or in the wrong byte order.
        auto header = image::executable_header(c.size);
        std::string bytes(header.begin(), header.end());
        EXPECT_EQ(dos_test::word_at(bytes, 0x02), c.last_page);
        EXPECT_EQ(dos_test::word_at(bytes, 0x04), c.pages);
        EXPECT_EQ(dos_test::word_at(bytes, 0x0A), c.min_extra);
    }
}

// One length byte, then the text, with no terminator. The length has to stay below 256 to survive
// the cast; the longest text used here is 200 bytes, which is already past the viewer's limit of
// 128.
std::string stored_line(const std::string& text) { return static_cast<char>(text.size()) + text; }

// An empty text still costs its length byte, so `count` empty lines make `count` bytes. That lets
// the line limit be reached without coming near the size limit.
std::string repeated_lines(const std::string& text, std::size_t count) {
    std::string stored;
    for (std::size_t i = 0; i < count; ++i) stored += stored_line(text);
    return stored;
}

// A whole document of exactly `bytes` bytes, in lines of 128 bytes and one
// shorter line.
std::string document_of_size(std::size_t bytes) {
    // A 128-byte text takes 129 bytes with its length byte, hence the divisor. For 56062 bytes
    // this gives 434 full lines, or 55986 bytes, and leaves 76.
    std::string stored = repeated_lines(std::string(128, 'x'), bytes / 129);
    // The remainder pays for its own length byte first: 76 becomes a line of 75 characters, and a
    // remainder of 1 becomes an empty line.
    if (bytes % 129 != 0) stored += stored_line(std::string(bytes % 129 - 1, 'x'));
    return stored;
}

// Each limit is met exactly here, and the refusals below go one step past it, so an off-by-one in
// check_document fails one of the two tests.
TEST(DocumentCheck, AcceptsLinesUpToTheViewersLimits) {
    // An empty line, the longest line in bytes, the widest line in columns (16 tabs of 8 blanks
    // make 128) and an ordinary line that mixes a tab with text.
    const std::string document = stored_line("") + stored_line(std::string(128, 'x')) +
                                 stored_line(std::string(16, '\t')) + stored_line("\t ok");
    elm_tools::DocumentCheck checked = elm_tools::check_document(document);
    EXPECT_EQ(checked.problem, "");
    EXPECT_EQ(checked.line_count, 4);
    // The optional second argument is the line count that the caller expects; a matching count
    // changes nothing.
    EXPECT_EQ(elm_tools::check_document(document, 4).problem, "");
    EXPECT_EQ(elm_tools::check_document(repeated_lines("", 32767)).line_count, 32767);
    EXPECT_EQ(elm_tools::check_document(document_of_size(elm_tools::max_document_bytes)).problem, "");
    // The shipped documents have to pass as well, or their deliverables could not be built.
    for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(elm_tools::check_document(elm_tools::read_file(dos_test::document_path(day))).problem, "");
    }
}

// Documents that neither tool may carry, with the words of the refusal.
struct BadDocument {
    // Label for the failure trace; it plays no part in the check.
    const char* what;
    std::string document;
    // The exact text of check_document's `problem`. The tools print it behind the document's path
    // and "the document", so a changed wording has to be changed here too.
    const char* problem;
};

std::vector<BadDocument> bad_documents() {
    return {
        {"an empty document", "", "is empty: a document holds at least its date line"},
        {"a line of 129 bytes", stored_line("a") + stored_line(std::string(129, 'x')),
         "line 1 is longer than 128 bytes"},
        {"a line of 200 bytes", stored_line(std::string(200, 'x')), "line 0 is longer than 128 bytes"},
        {"17 tabs", stored_line(std::string(17, '\t')),
         "line 0 is wider than 128 columns once its tabs are expanded"},
        {"121 bytes behind one tab", stored_line('\t' + std::string(121, 'x')),
         "line 0 is wider than 128 columns once its tabs are expanded"},
        {"a cut last line", stored_line("abc") + std::string("\x05" "ab"),
         "line 1 runs past the end of the document"},
        {"32768 lines", repeated_lines("", 32768), "holds more than 32767 lines"},
        {"one byte into the stack's room", document_of_size(elm_tools::max_document_bytes + 1),
         "is 56063 bytes long, more than the 56062 that fit below the 1024 bytes kept for the stack"},
    };
}

TEST(DocumentCheck, RefusesWhatTheViewerCannotCarry) {
    for (const BadDocument& bad : bad_documents()) {
        SCOPED_TRACE(bad.what);
        EXPECT_EQ(elm_tools::check_document(bad.document).problem, bad.problem);
    }
    // Expected counts are compared in both directions. Each line here is two bytes, a length and a
    // blank, so three lines read as two leave exactly 2 trailing bytes.
    struct Counted { const char* what; std::size_t lines, expected; const char* problem; };
    for (Counted c : {Counted{"fewer lines than expected", 3, 4, "holds 3 lines, not the 4 expected"},
                      Counted{"bytes after the expected lines", 3, 2,
                              "has 2 trailing bytes after the 2 lines expected"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(elm_tools::check_document(repeated_lines(" ", c.lines), c.expected).problem, c.problem);
    }
}

TEST(BuildDeliverable, KeepsTheStacksRoomFreeOfTheDocument) {
    const std::string viewer = dos_test::viewer_image();
    ASSERT_FALSE(viewer.empty());
    ASSERT_LE(viewer.size(), elm_tools::viewer_image_room);
    // The largest document ends below the stack's room even behind a viewer
    // that fills all the room kept for it.
    EXPECT_LE(dos_image::image_origin + elm_tools::viewer_image_room + elm_tools::max_document_bytes,
              dos_image::document_limit);

    const std::string fits = document_of_size(elm_tools::max_document_bytes);
    image::Deliverable built = image::build_deliverable(viewer, fits, 7);
    EXPECT_EQ(built.problem, "");
    EXPECT_EQ(built.bytes.size(), 64 + viewer.size() + fits.size());

    // An empty line adds a single byte, the smallest step past the limit. A refusal carries a
    // message and no bytes, so a caller cannot write half a deliverable by mistake.
    image::Deliverable refused = image::build_deliverable(viewer, fits + stored_line(""), 7);
    EXPECT_NE(refused.problem.find("stack"), std::string::npos) << refused.problem;
    EXPECT_TRUE(refused.bytes.empty());

    // Pads the viewer with zeros to one byte over its room. The document is tiny, so the refusal
    // can come only from the viewer's size.
    std::string grown = viewer + std::string(elm_tools::viewer_image_room - viewer.size() + 1, '\0');
    image::Deliverable too_big = image::build_deliverable(grown, stored_line("x"), 7);
    EXPECT_EQ(too_big.problem, "the viewer image is 8193 bytes, more than the 8192 kept for it below the document");
}

TEST(BuildDeliverable, WritesCountAndDayAndAppendsTheDocument) {
    const std::string viewer = dos_test::viewer_image();
    const std::string document = stored_line("\t\t\t\t    April 9") + stored_line(" ");
    image::Deliverable built = image::build_deliverable(viewer, document, 9);
    ASSERT_EQ(built.problem, "");
    // Offsets into the viewer are counted behind the 64-byte header. The line count is the word
    // right after the three-byte jump, and the text copy's name starts at 1Fh with the day padded
    // to two digits.
    EXPECT_EQ(dos_test::word_at(built.bytes, 64 + 3), 2u);
    EXPECT_EQ(built.bytes.substr(64 + 0x1F, 9), "ELM09.TXT");
    EXPECT_EQ(built.bytes.substr(64 + viewer.size()), document);
}

// How a tool's run ended, and what it said on standard error.
struct ToolRun {
    bool exited = false;  // false when a signal ended it
    int status = -1;      // the exit status, or the signal
    std::string errors;
};

// Runs `args` (the tool first) with a file-size limit of `file_size_limit`
// bytes, as `ulimit -f` would set it.
ToolRun run_tool(const std::vector<std::string>& args, rlim_t file_size_limit = RLIM_INFINITY) {
    int pipe_ends[2];
    // Without a pipe nothing is started, and the default result, not exited and status -1, fails
    // the callers' checks.
    if (pipe(pipe_ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], 2);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        // Set in the child between fork and exec, so the limit binds the tool and leaves the test
        // process free to write its own files.
        rlimit limit{file_size_limit, file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers that the child copied from the test process.
        _exit(127);
    }
    // The parent has to drop its write end, or the read below would never see the end of the pipe.
    close(pipe_ends[1]);
    ToolRun run;
    char buffer[512];
    // Drains the pipe before waiting. In the other order, a tool that filled the pipe would block
    // on its write while the parent blocked in waitpid.
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) run.errors.append(buffer, got);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return run;
}

const std::string image_tool = ELM_IMAGE_TOOL;
const std::string embed_tool = ELM_EMBED_TOOL;

// A directory of its own for each test's files.
class Tools : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its path is handed to a tool. An existing file is replaced.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
        // Directory order is unspecified; sorting makes the list comparable with a fixed one.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before `dir`, which is bound to its path: members are initialised in order of
    // declaration.
    elmtest::ScratchDirectory scratch;
    const std::filesystem::path& dir = scratch.path();
};

// Exit status 1 stands for a document that cannot be read or carried, 2 for a wrong command line,
// which is answered with the usage text. 4294967300 is 2^32 + 4 and would pass as day 4 if it were
// cut to 32 bits.
TEST_F(Tools, RefuseABadArgumentOrDocumentAndWriteNothing) {
    const std::string doc = write("TWO.DOC", stored_line("\t\t\t\t    April 9") + stored_line(" "));
    const std::string empty = write("EMPTY.DOC", "");
    const std::string wide = write("WIDE.DOC", stored_line(std::string(130, 'x')));
    const std::string out = (dir / "OUT").string();
    const std::string image_usage = "usage: elm_image VIEWER_IMAGE DOCUMENT DAY OUTPUT [LINES]\n";
    const std::string embed_usage = "usage: elm_embed_document DAY INPUT.DOC OUTPUT.cpp\n";
    struct Case { std::vector<std::string> args; int status; std::string says; };
    const Case cases[] = {
        {{image_tool, ELM_DOS_IMAGE, dir.string(), "9", out}, 1, "cannot read " + dir.string() + ": Is a directory"},
        {{image_tool, ELM_DOS_IMAGE, empty, "9", out}, 1, "a document holds at least its date line"},
        {{image_tool, ELM_DOS_IMAGE, wide, "9", out}, 1, "line 0 is longer than 128 bytes"},
        {{image_tool, ELM_DOS_IMAGE, doc, "9", out, "5"}, 1, "holds 2 lines, not the 5 expected"},
        {{image_tool, ELM_DOS_IMAGE, doc, "4abc", out}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "4294967300", out}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "0", out}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "100", out}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "", out}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "+9", out}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "9", out, "abc"}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "9", out, "2x"}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "9", out, "0"}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "9", out, "32768"}, 2, image_usage},
        {{image_tool, ELM_DOS_IMAGE, doc, "9"}, 2, image_usage},
        {{embed_tool, "9", dir.string(), out}, 1, "cannot read " + dir.string() + ": Is a directory"},
        {{embed_tool, "4abc", doc, out}, 2, embed_usage},
        {{embed_tool, "4294967300", doc, out}, 2, embed_usage},
        {{embed_tool, "31", doc, out}, 2, embed_usage},
        {{embed_tool, "9", doc}, 2, embed_usage},
    };
    for (const Case& c : cases) {
        std::string call;
        // The quotes keep an empty argument visible in the trace.
        for (std::size_t i = 1; i < c.args.size(); ++i) call += " '" + c.args[i] + "'";
        SCOPED_TRACE(c.args[0] + call);
        ToolRun run = run_tool(c.args);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // OUT is not created before the loop, so its existence would mean that a refused run wrote
        // something.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The same document and day build when the arguments are good.
    EXPECT_EQ(run_tool({image_tool, ELM_DOS_IMAGE, doc, "9", out, "2"}).status, 0);
    EXPECT_EQ(elm_tools::read_file(out).substr(64 + 0x1F, 9), "ELM09.TXT");
}

TEST_F(Tools, BothRefuseTheSameDocumentsInTheSameWords) {
    const std::string out = (dir / "OUT").string();
    for (const BadDocument& bad : bad_documents()) {
        SCOPED_TRACE(bad.what);
        const std::string doc = write("BAD.DOC", bad.document);
        // The path in front and the line end behind pin down the whole message, not just the
        // reason.
        const std::string says = doc + ": the document " + bad.problem + "\n";
        for (const std::vector<std::string>& args : {std::vector<std::string>{image_tool, ELM_DOS_IMAGE, doc, "1", out},
                                                     std::vector<std::string>{embed_tool, "1", doc, out}}) {
            SCOPED_TRACE(args[0]);
            ToolRun run = run_tool(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.errors.find(says), std::string::npos) << run.errors;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

// Passing the file-size limit raises SIGXFSZ, which by default kills the process. The tool has to
// survive that, report the failed write and exit with 1, leaving the earlier output whole and no
// temporary file beside it.
TEST_F(Tools, AWriteCutShortByAFileSizeLimitLeavesTheOldOutput) {
    const std::string doc = write("ELM04.DOC", elm_tools::read_file(dos_test::document_path(4)));
    const std::string earlier = "the output of an earlier build";
    const std::string out = write("OUT", earlier);
    for (const std::vector<std::string>& args : {std::vector<std::string>{image_tool, ELM_DOS_IMAGE, doc, "4", out},
                                                 std::vector<std::string>{embed_tool, "4", doc, out}}) {
        SCOPED_TRACE(args[0]);
        ToolRun run = run_tool(args, 4096);
        EXPECT_TRUE(run.exited) << "ended by signal " << run.status;
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("cannot write " + out + ": File too large"), std::string::npos) << run.errors;
        EXPECT_TRUE(elm_tools::read_file(out) == earlier) << "the output was replaced";
        EXPECT_EQ(files(), (std::vector<std::string>{"ELM04.DOC", "OUT"})) << "a temporary file was left behind";

        // The same command without the limit succeeds, so the limit alone caused the failure.
        EXPECT_EQ(run_tool(args).status, 0);
        EXPECT_FALSE(elm_tools::read_file(out) == earlier);
        EXPECT_EQ(files(), (std::vector<std::string>{"ELM04.DOC", "OUT"}));
        // Puts the old output back for the second tool's turn.
        write("OUT", earlier);
    }
}

}  // namespace
