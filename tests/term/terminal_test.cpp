// elm04 in a real terminal: a tmux pane of 80x25. Each step's screen must
// be the PC model's screen after the same input on the host build; every
// way out leaves the terminal as it was found.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cp437.h"
#include "document_check.h"
#include "harness.h"
#include "pc.h"
#include "tmux_pane.h"
#include "tool_io.h"

namespace {

using term_test::TmuxPane;

const std::string program = ELM_TERM_PROGRAM_DIR "/elm04";

using elm_tools::read_file;

elmtest::Document april_4() {
    elmtest::Document document;
    document.bytes = read_file(ELM_DOCUMENTS_DIR "/ELM04.DOC");
    document.line_count = static_cast<uint16_t>(elm_tools::stored_lines(document.bytes).value().size());
    return document;
}

elmtest::RunResult run_model(const std::vector<sim::InputBatch>& input, const std::string& tail = "") {
    elmtest::Setup setup;
    setup.document = april_4();
    setup.day = 4;
    setup.mouse_installed = true;
    setup.command_tail = tail;
    setup.input = input;
    return elmtest::run_on_host(setup);
}

// The model's 25 rows as the terminal must show them.
std::vector<std::string> model_screen(const elmtest::RunResult& result,
                                      term::GlyphSet glyphs = term::GlyphSet::utf8) {
    std::vector<std::string> rows;
    for (int row = 0; row < 25; ++row) {
        std::string text;
        size_t used = 0;
        for (char byte : result.row_text(row)) {
            uint8_t value = static_cast<uint8_t>(byte);
            text += term::cp437_glyph(value, glyphs);
            if (value != 0x00 && value != 0x20) used = text.size();
        }
        text.resize(used);
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> first_rows(std::vector<std::string> rows) {
    rows.resize(25);
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/elm-term-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override {
        pane_.reset();
        std::error_code error;
        if (!directory_.empty()) std::filesystem::remove_all(directory_, error);
    }

    TmuxPane& open_pane(int columns = 80, int rows = 25, std::vector<std::string> environment = {}) {
        pane_ = std::make_unique<TmuxPane>(columns, rows, directory_.string(), environment);
        return *pane_;
    }

    // The shell's terminal modes now, for comparing before and after a run.
    void save_modes(const char* name) {
        pane_->type(std::string("stty -g > ") + name);
        pane_->keys({"Enter"});
        ASSERT_TRUE(TmuxPane::wait_until([&] { return std::filesystem::exists(directory_ / name); }));
    }

    // The run's exit status and whether the modes are those saved before it.
    void expect_shell_back(int status) {
        ASSERT_TRUE(TmuxPane::wait_until([&] { return last_line() == "$"; })) << joined(pane_->capture());
        std::filesystem::remove(directory_ / "status");
        // $? is the reading's status only as the first word of the line.
        pane_->type("echo $? > status; stty -g > after; cmp -s before after && echo modes=same || echo modes=changed");
        pane_->keys({"Enter"});
        ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("modes="); })) << joined(pane_->capture());
        ASSERT_TRUE(TmuxPane::wait_until([&] { return !read_file(directory_ / "status").empty(); }));
        EXPECT_TRUE(screen_holds("modes=same")) << joined(pane_->capture());
        EXPECT_EQ(read_file(directory_ / "status"), std::to_string(status) + "\n");
        EXPECT_TRUE(pane_->cursor().visible);
    }

    // `prefix` goes before the program's name, e.g. "LC_ALL=C ".
    void start_reading(const std::string& arguments = "", const std::string& prefix = "") {
        start_command(prefix + program + arguments);
    }

    // A shell command line that runs the reading.
    void start_command(const std::string& command) {
        save_modes("before");
        pane_->type(command);
        pane_->keys({"Enter"});
        // Until the shell has echoed the line, the prompt it stands on could
        // pass for the one that follows the reading.
        ASSERT_TRUE(TmuxPane::wait_until([&] {
            return pane_->alternate_screen() || joined(pane_->capture_joined()).find("$ " + command) != std::string::npos;
        })) << joined(pane_->capture());
    }

    std::string last_line() {
        std::vector<std::string> rows = pane_->capture();
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows.empty() ? "" : rows.back();
    }

    bool screen_holds(const std::string& text) { return joined(pane_->capture()).find(text) != std::string::npos; }

    // Waits until the pane shows what the model shows after `input`, then
    // compares the cursor too.
    void expect_model_screen(const std::vector<sim::InputBatch>& input, const std::string& what,
                             const std::string& tail = "", term::GlyphSet glyphs = term::GlyphSet::utf8) {
        elmtest::RunResult model = run_model(input, tail);
        std::vector<std::string> expected = model_screen(model, glyphs);
        bool same = TmuxPane::wait_until([&] { return first_rows(pane_->capture()) == expected; });
        ASSERT_TRUE(same) << what << "\nterminal:\n" << joined(first_rows(pane_->capture())) << "model:\n"
                          << joined(expected);
        // The cursor's move may reach the terminal after the last cell.
        sim::Cursor cursor = model.cursor();
        bool visible = (cursor.start_line & pc::hidden_cursor_bit) == 0;
        term_test::PaneCursor shown{};
        bool same_cursor = TmuxPane::wait_until([&] {
            shown = pane_->cursor();
            return shown.visible == visible && (!visible || (shown.row == cursor.row && shown.column == cursor.column));
        });
        ASSERT_TRUE(same_cursor) << what << ": the terminal's cursor " << (shown.visible ? "shown" : "hidden")
                                 << " at row " << shown.row << ", column " << shown.column << "; the model's "
                                 << (visible ? "shown" : "hidden") << " at row " << int{cursor.row} << ", column "
                                 << int{cursor.column};
    }

    // The reading's process: the one child of the pane's shell.
    pid_t reading_pid() {
        pid_t found = -1;
        TmuxPane::wait_until([&] { return (found = running_reading()) > 0; });
        return found;
    }

    // The same without waiting; -1 while there is none.
    pid_t running_reading() {
        pid_t found = -1;
        DIR* proc = opendir("/proc");
        if (proc == nullptr) return found;
        while (dirent* entry = readdir(proc)) {
            pid_t pid = atoi(entry->d_name);
            if (pid <= 0) continue;
            std::string executable;
            std::error_code error;
            executable = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
            if (!error && executable == std::filesystem::canonical(program).string() &&
                read_file("/proc/" + std::to_string(pid) + "/environ").find("HOME=" + directory_.string()) !=
                    std::string::npos) {
                found = pid;
            }
        }
        closedir(proc);
        return found;
    }

    // Whether the process is in the middle of the system call `number`.
    static bool in_system_call(pid_t pid, long number) {
        std::string call = read_file("/proc/" + std::to_string(pid) + "/syscall");
        return call.rfind(std::to_string(number) + " ", 0) == 0;
    }

    static bool waiting_for_keys(pid_t pid) {
#ifdef SYS_poll
        if (in_system_call(pid, SYS_poll)) return true;
#endif
        return in_system_call(pid, SYS_ppoll);
    }

    // The reading ended with the viewer's failed-write message left on the
    // main screen, and standard error's line below it telling why.
    void expect_write_error_told(const std::string& message_after, const std::string& reason) {
        expect_shell_back(0);
        std::string screen = joined(pane_->capture_joined());
        EXPECT_NE(screen.find(message_after + "DOS Write Error."), std::string::npos) << screen;
        EXPECT_NE(screen.find("\nelm04: " + reason + "\n"), std::string::npos) << screen;
    }

    std::filesystem::path directory_;
    std::unique_ptr<TmuxPane> pane_;
};

sim::InputBatch key(uint8_t character) { return elmtest::key(character); }
sim::InputBatch extended(uint8_t scan_code) { return elmtest::extended(scan_code); }

TEST_F(Terminal, AReadingShowsWhatTheModelShows) {
    TmuxPane& pane = open_pane();
    start_reading();
    std::vector<sim::InputBatch> input;
    expect_model_screen(input, "start-up");

    struct Step {
        const char* what;
        std::function<void()> send;
        std::vector<sim::InputBatch> input;
    };
    const std::vector<Step> steps = {
        {"PgDn", [&] { pane.keys({"NPage"}); }, {extended(pc::scan::page_down)}},
        {"Down", [&] { pane.keys({"Down"}); }, {extended(pc::scan::down)}},
        {"find prompt", [&] { pane.type("f"); }, {key('f')}},
        {"find typed", [&] { pane.type("mizpeh"); }, {elmtest::text("mizpeh")}},
        {"find on another page", [&] { pane.keys({"Enter"}); }, {key(0x0D)}},
        {"help window", [&] { pane.keys({"F1"}); }, {extended(pc::scan::f1)}},
        {"help closed", [&] { pane.keys({"Escape"}); }, {key(0x1B)}},
        {"page prompt", [&] { pane.type("3"); }, {key('3')}},
        {"page jump", [&] { pane.keys({"Enter"}); }, {key(0x0D)}},
        {"wheel down", [&] { pane.send_bytes("\x1b[<65;10;10M"); }, {elmtest::mouse_motion(11)}},
        {"wheel up", [&] { pane.send_bytes("\x1b[<64;10;10M"); }, {elmtest::mouse_motion(-11)}},
        // A click comes as two reports, the press while the button is down.
        {"a click, its press and release apart",
         [&] {
             pane.send_bytes("\x1b[<0;5;5M");
             pane.send_bytes("\x1b[<0;5;5m");
         },
         {elmtest::mouse_press(0, 1, false)}},
        {"left press held", [&] { pane.send_bytes("\x1b[<0;5;5M"); }, {elmtest::mouse_press(0, 1, true)}},
        {"its release", [&] { pane.send_bytes("\x1b[<0;5;5m"); }, {}},
        // The key goes first (Home), then the click (PgDn) without more input.
        {"a click that came with a key", [&] { pane.send_bytes("\x1b[<0;5;5M\x1b[<0;5;5m\x1b[H"); },
         {sim::InputBatch{std::string("\0\x47", 2), {sim::MousePress{0, 1, false}}, 0}}},
        {"End", [&] { pane.keys({"End"}); }, {extended(pc::scan::end)}},
        {"Home", [&] { pane.keys({"Home"}); }, {extended(pc::scan::home)}},
    };
    for (const Step& step : steps) {
        step.send();
        input.insert(input.end(), step.input.begin(), step.input.end());
        expect_model_screen(input, step.what);
        if (HasFatalFailure()) return;
    }
    pane.keys({"Escape"});
    expect_shell_back(0);
    // The main screen is back: the command line that started the reading
    // is still on it.
    EXPECT_TRUE(screen_holds("$ stty -g > before")) << joined(pane.capture());
}

TEST_F(Terminal, CtrlCEndsTheReadingAndRestoresTheTerminal) {
    TmuxPane& pane = open_pane();
    start_reading();
    expect_model_screen({}, "start-up");
    pane.keys({"C-c"});
    expect_shell_back(128 + SIGINT);
    // Cooked mode again: what is typed echoes.
    pane.type("echo typed");
    EXPECT_TRUE(TmuxPane::wait_until([&] { return last_line() == "$ echo typed"; })) << joined(pane.capture());
}

TEST_F(Terminal, CtrlCAtThePagePromptEndsTheReadingToo) {
    TmuxPane& pane = open_pane();
    start_reading();
    expect_model_screen({}, "start-up");
    pane.type("4");
    expect_model_screen({key('4')}, "page prompt");
    pane.keys({"C-c"});
    expect_shell_back(128 + SIGINT);
}

TEST_F(Terminal, SignalsRestoreTheTerminal) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGUSR1, SIGALRM, SIGTRAP, SIGRTMIN + 1}) {
        SCOPED_TRACE(strsignal(signal_number));
        open_pane();
        start_reading();
        expect_model_screen({}, "start-up");
        pid_t pid = reading_pid();
        ASSERT_GT(pid, 0);
        kill(pid, signal_number);
        expect_shell_back(128 + signal_number);
        pane_.reset();
    }
}

TEST_F(Terminal, CtrlZSuspendsAndFgRepaints) {
    // On a page, and at a typed prompt, which waits for its keys in a loop
    // of its own.
    struct Case {
        const char* where;
        std::vector<std::string> keys;
        std::vector<sim::InputBatch> input;
        std::vector<std::string> keys_to_end;
    };
    const std::vector<Case> cases = {
        {"a page", {"NPage"}, {extended(pc::scan::page_down)}, {"Escape"}},
        {"the page prompt", {"NPage", "3"}, {extended(pc::scan::page_down), key('3')}, {"Escape", "Escape"}},
    };
    for (const Case& where : cases) {
        SCOPED_TRACE(where.where);
        TmuxPane& pane = open_pane();
        start_reading();
        // Keys sent before raw mode would echo onto the main screen.
        expect_model_screen({}, "start-up");
        pane.keys(where.keys);
        expect_model_screen(where.input, "before the stop");
        pane.keys({"C-z"});
        ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("Stopped"); })) << joined(pane.capture());
        EXPECT_FALSE(pane.alternate_screen());
        pane.type("stty -g > stopped; cmp -s before stopped && echo stopped=same");
        pane.keys({"Enter"});
        EXPECT_TRUE(TmuxPane::wait_until([&] { return screen_holds("stopped=same"); })) << joined(pane.capture());
        pane.type("fg");
        pane.keys({"Enter"});
        expect_model_screen(where.input, "after fg");
        pane.keys(where.keys_to_end);
        expect_shell_back(0);
        pane_.reset();
    }
}

TEST_F(Terminal, AStopThatNoShellWouldEndLeavesTheReadingOn) {
    // In a session of its own the reading's process group is orphaned: the
    // kernel drops the stop, and the reading must not stay put back.
    TmuxPane& pane = open_pane();
    start_command("setsid -w " + program);
    expect_model_screen({}, "start-up");
    pane.keys({"NPage"});
    std::vector<sim::InputBatch> input = {extended(0x51)};
    expect_model_screen(input, "before the stop");
    pid_t pid = reading_pid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGTSTP);
    pane.keys({"Down"});
    input.push_back(extended(0x50));
    expect_model_screen(input, "a key after the stop");
    EXPECT_TRUE(pane.alternate_screen());
    pane.keys({"Escape"});
    expect_shell_back(0);
}

TEST_F(Terminal, SignalKeysActWhileAWriteBlocks) {
    // The pages fill a pipe that nobody reads, until the reading hangs in
    // write(); the key's signal still ends it, and the terminal is back.
    struct Case {
        const char* key;
        int signal_number;
    };
    for (const Case& ending : {Case{"C-c", SIGINT}, Case{"C-\\", SIGQUIT}}) {
        SCOPED_TRACE(ending.key);
        TmuxPane& pane = open_pane();
        start_reading(" /s | sleep 600");
        ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("ESC:Exit"); })) << joined(pane.capture());
        pid_t pid = reading_pid();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(TmuxPane::wait_until([&] {
            pane.keys(std::vector<std::string>(100, "NPage"));
            return in_system_call(pid, SYS_write);
        }));
        pane.keys({ending.key});
        // The status is sleep's, which the same key ended.
        expect_shell_back(128 + ending.signal_number);
        pane_.reset();
    }
}

TEST_F(Terminal, AResizeRepaintsTheScreen) {
    TmuxPane& pane = open_pane();
    start_reading();
    std::vector<sim::InputBatch> input = {extended(pc::scan::page_down)};
    pane.keys({"NPage"});
    expect_model_screen(input, "PgDn");
    pane.resize(100, 30);
    // The terminal may clear or reflow on a resize; the reading draws its
    // 80x25 cells again at the top left.
    expect_model_screen(input, "after growing");
    pane.resize(80, 25);
    expect_model_screen(input, "after shrinking back");
    // Below 80x25 the page gives way to a notice alone.
    pane.resize(70, 20);
    ASSERT_TRUE(TmuxPane::wait_until([&] {
        std::vector<std::string> rows = pane.capture();
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows == std::vector<std::string>{"elm04 needs 80x25; this window is 70x20"};
    })) << joined(pane.capture());
    EXPECT_FALSE(pane.cursor().visible);
    // Keys go on working behind the notice.
    pane.keys({"Down"});
    input.push_back(extended(pc::scan::down));
    pane.resize(80, 25);
    expect_model_screen(input, "grown to 80x25 again");
    pane.resize(80, 24);
    ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("elm04 needs 80x25; this window is 80x24"); }))
        << joined(pane.capture());
    pane.keys({"Escape"});
    expect_shell_back(0);
}

TEST_F(Terminal, ATerminalThatCannotPlaceTheCursorGetsAMessage) {
    struct Case {
        const char* prefix;
        const char* message;
    };
    const Case cases[] = {
        {"TERM=dumb ", "elm04: TERM is dumb; the reading needs a terminal that can place the cursor"},
        {"env -u TERM ", "elm04: TERM is not set; the reading needs a terminal that can place the cursor"},
        {"TERM= ", "elm04: TERM is not set; the reading needs a terminal that can place the cursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        TmuxPane& pane = open_pane();
        std::filesystem::path log = directory_ / "output.log";
        std::filesystem::remove(log);
        pane.log_output(log.string());
        start_reading("", c.prefix);
        ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds(c.message); })) << joined(pane.capture());
        expect_shell_back(1);
        // Nothing was drawn: no alternate screen, no mouse reporting.
        ASSERT_TRUE(TmuxPane::wait_until([&] { return read_file(log).find(c.message) != std::string::npos; }));
        std::string written = read_file(log);
        EXPECT_EQ(written.find("\x1b[?1049h"), std::string::npos);
        EXPECT_EQ(written.find("\x1b[?1000h"), std::string::npos);
        pane_.reset();
    }
}

TEST_F(Terminal, WithoutAUtf8LocaleOnlyAsciiIsSent) {
    TmuxPane& pane = open_pane();
    std::filesystem::path log = directory_ / "output.log";
    pane.log_output(log.string());
    start_reading("", "LC_ALL=C ");
    const term::GlyphSet ascii = term::GlyphSet::ascii;
    std::vector<sim::InputBatch> input;
    expect_model_screen(input, "start-up: the status row's arrows", "", ascii);
    pane.keys({"F1"});
    input.push_back(extended(pc::scan::f1));
    expect_model_screen(input, "the help window's box", "", ascii);
    pane.keys({"Escape"});
    pane.keys({"NPage"});
    input.push_back(key(0x1B));
    input.push_back(extended(pc::scan::page_down));
    expect_model_screen(input, "PgDn", "", ascii);
    pane.keys({"Escape"});
    expect_shell_back(0);
    std::string written = read_file(log);
    ASSERT_NE(written.find("\x1b[?1049h"), std::string::npos);
    for (size_t at = 0; at < written.size(); ++at)
        ASSERT_LT(static_cast<uint8_t>(written[at]), 0x80) << "at " << at << " of " << written.size();
}

TEST_F(Terminal, ATerminalTooSmallGetsAMessage) {
    TmuxPane& pane = open_pane(70, 20);
    start_reading();
    EXPECT_TRUE(TmuxPane::wait_until(
        [&] { return screen_holds("elm04: the terminal is 70x20; the reading needs at least 80x25"); }))
        << joined(pane.capture());
    expect_shell_back(1);
}

TEST_F(Terminal, CopiesGoToTheStoredNameAndToElmPrinter) {
    TmuxPane& pane = open_pane(80, 25, {"ELM_PRINTER=" + (directory_ / "printer.out").string()});
    start_reading();
    expect_model_screen({}, "start-up");
    std::vector<sim::InputBatch> input = {extended(pc::scan::alt_f), key('y'), extended(pc::scan::alt_h), key('y')};
    pane.keys({"M-f"});
    pane.type("y");
    pane.keys({"M-h"});
    pane.type("y");
    expect_model_screen(input, "after both copies");
    input.push_back(key(0x1B));
    elmtest::RunResult model = run_model(input);
    pane.keys({"Escape"});
    expect_shell_back(0);
    ASSERT_TRUE(model.file("ELM04.TXT").has_value());
    EXPECT_EQ(read_file(directory_ / "ELM04.TXT"), *model.file("ELM04.TXT"));
    EXPECT_EQ(read_file(directory_ / "printer.out"), model.printer_bytes());
}

TEST_F(Terminal, AReadOnlyCopyEndsWithTheWriteErrorLeftReadable) {
    TmuxPane& pane = open_pane();
    std::ofstream(directory_ / "ELM04.TXT") << "kept";
    std::filesystem::permissions(directory_ / "ELM04.TXT", std::filesystem::perms::owner_read);
    start_reading();
    expect_model_screen({}, "start-up");
    pane.keys({"M-f"});
    pane.type("y");
    expect_shell_back(0);
    // The message ran on from the prompt's row into the next, and reads
    // whole on the main screen.
    EXPECT_NE(joined(pane.capture_joined()).find("continue?DOS Write Error."), std::string::npos)
        << joined(pane.capture());
    EXPECT_EQ(read_file(directory_ / "ELM04.TXT"), "kept");
}

TEST_F(Terminal, APrinterWithoutAReaderFailsAtOnce) {
    // With standard output redirected the prompt and the message go into
    // the file, as on DOS, and the message shows on the terminal as well.
    struct Case {
        const char* redirection;
        const char* before_message;
        const char* output;
    };
    const Case cases[] = {
        {"", "<y/n>: ", ""},
        {" > out", "", "Printer ready? <y/n>: DOS Write Error.\r\n"},
    };
    std::filesystem::path fifo = directory_ / "printer.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const Case& where : cases) {
        SCOPED_TRACE(where.redirection);
        TmuxPane& pane = open_pane(80, 25, {"ELM_PRINTER=" + fifo.string()});
        start_reading(where.redirection);
        ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("ESC:Exit"); })) << joined(pane.capture());
        pane.keys({"M-h"});
        pane.type("y");
        expect_write_error_told(where.before_message, fifo.string() + ": No such device or address");
        EXPECT_EQ(read_file(directory_ / "out"), where.output);
        pane_.reset();
    }
}

TEST_F(Terminal, AFileSizeLimitEndsTheCopyWithTheWriteError) {
    TmuxPane& pane = open_pane();
    start_command("(ulimit -f 8; exec " + program + ")");
    expect_model_screen({}, "start-up");
    pane.keys({"M-f"});
    pane.type("y");
    expect_write_error_told("continue?", "ELM04.TXT: File too large");
    // What was written before the limit stays, as the lines DOS wrote before
    // a failure stay in the file.
    elmtest::RunResult model = run_model({extended(0x21), key('y'), key(0x1B)});
    ASSERT_TRUE(model.file("ELM04.TXT").has_value());
    EXPECT_EQ(read_file(directory_ / "ELM04.TXT"), model.file("ELM04.TXT")->substr(0, 8 * 1024));
}

TEST_F(Terminal, AClosedStandardDescriptorIsNoPlaceForTheNextFile) {
    // Were the descriptor left closed, the printer would take it and receive
    // what is meant for it after the printout: the pages of /s, or the line
    // that tells why a later copy failed.
    struct Case {
        const char* arguments;
        bool read_only_copy;
        std::vector<std::string> keys_after_printing;
    };
    const std::vector<Case> cases = {
        {" /s >&-", false, {"NPage", "Escape"}},
        {" 2>&-", true, {"M-f", "y"}},
    };
    for (const Case& closed : cases) {
        SCOPED_TRACE(closed.arguments);
        TmuxPane& pane = open_pane(80, 25, {"ELM_PRINTER=" + (directory_ / "printer.out").string()});
        if (closed.read_only_copy) {
            std::ofstream(directory_ / "ELM04.TXT") << "kept";
            std::filesystem::permissions(directory_ / "ELM04.TXT", std::filesystem::perms::owner_read);
        }
        start_reading(closed.arguments);
        ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("ESC:Exit"); })) << joined(pane.capture());
        pane.keys({"M-h"});
        pane.type("y");
        pane.keys(closed.keys_after_printing);
        expect_shell_back(0);
        EXPECT_EQ(read_file(directory_ / "printer.out"), run_model({extended(0x23), key('y')}).printer_bytes());
        pane_.reset();
        std::filesystem::remove(directory_ / "printer.out");
        std::filesystem::remove(directory_ / "ELM04.TXT");
    }
}

TEST_F(Terminal, PagesThatCannotBeWrittenEndTheReadingWithTheWriteError) {
    // Rows enough below the reading's 25 that its first row, where the
    // message stands, is not scrolled away by the lines that follow.
    TmuxPane& pane = open_pane(80, 30);
    save_modes("before");
    // The reading ends before the shell's echo of it can be waited for.
    pane.type(program + " /s > /dev/full");
    pane.keys({"Enter"});
    ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("elm04: standard output"); }))
        << joined(pane.capture());
    expect_write_error_told("", "standard output: No space left on device");
}

TEST_F(Terminal, TheHardCopyAsksOnTheMainScreenAndPrints) {
    TmuxPane& pane = open_pane(80, 25, {"ELM_PRINTER=" + (directory_ / "printer.out").string()});
    start_reading(" /h");
    ASSERT_TRUE(TmuxPane::wait_until([&] { return last_line() == "Printer ready? <y/n>:"; }))
        << joined(pane.capture());
    EXPECT_TRUE(pane.cursor().visible);
    pane.type("y");
    expect_shell_back(0);
    elmtest::RunResult model = run_model({key('y')}, " /h");
    EXPECT_EQ(read_file(directory_ / "printer.out"), model.printer_bytes());
    EXPECT_FALSE(model.printer_bytes().empty());
}

TEST_F(Terminal, APipeThatClosesEndsTheReadingWithTheWriteError) {
    // The pages go into a pipe whose reader stops after a few bytes; the
    // next page that cannot be written ends the reading as a failed line
    // write does, on standard error's terminal, and not by SIGPIPE.
    TmuxPane& pane = open_pane(80, 30);
    start_reading(" /s | (head -c 5 > /dev/null; touch gone); echo ${PIPESTATUS[0]} > piped");
    // Unless the first page already met the closed pipe, one key once the
    // reader has gone draws a page that cannot be written. A key sent while
    // the reading ends would echo on the main screen.
    bool key_sent = false;
    ASSERT_TRUE(TmuxPane::wait_until([&] {
        if (!read_file(directory_ / "piped").empty()) return true;
        pid_t pid = running_reading();
        if (!key_sent && pid > 0 && std::filesystem::exists(directory_ / "gone") && waiting_for_keys(pid)) {
            pane.keys({"NPage"});
            key_sent = true;
        }
        return false;
    })) << joined(pane.capture());
    expect_write_error_told("", "standard output: Broken pipe");
    EXPECT_EQ(read_file(directory_ / "piped"), "0\n");
}

TEST_F(Terminal, PauseModeShowsItsPagesThroughTheConsole) {
    TmuxPane& pane = open_pane();
    start_reading(" /p");
    std::vector<sim::InputBatch> input;
    expect_model_screen(input, "first page", " /p");
    pane.type("a");
    input.push_back(key('a'));
    expect_model_screen(input, "second page", " /p");
    pane.keys({"Escape"});
    expect_shell_back(0);
}

TEST_F(Terminal, ABadSwitchLeavesTheUsageOnTheMainScreen) {
    TmuxPane& pane = open_pane();
    start_reading(" /x");
    expect_shell_back(0);
    EXPECT_TRUE(screen_holds("Unknown Parameter.")) << joined(pane.capture());
    EXPECT_TRUE(screen_holds("Syntax:  ComFile [/s/c/p/h]")) << joined(pane.capture());
}

TEST_F(Terminal, StandardOutputRedirectedUnderSlashS) {
    TmuxPane& pane = open_pane();
    save_modes("before");
    pane.type(program + " /s > pages.out");
    pane.keys({"Enter"});
    // The page text went to the file; the screen keeps what the clear gave
    // it, with the status line drawn through the BIOS.
    elmtest::Setup setup;
    setup.document = april_4();
    setup.mouse_installed = true;
    setup.command_tail = " /s";
    setup.stdout_is_console = false;
    elmtest::RunResult model = elmtest::run_on_host(setup);
    std::vector<std::string> expected = model_screen(model);
    EXPECT_TRUE(TmuxPane::wait_until([&] { return first_rows(pane.capture()) == expected; }))
        << joined(first_rows(pane.capture()));
    pane.keys({"Escape"});
    expect_shell_back(0);
    EXPECT_EQ(read_file(directory_ / "pages.out"), model.stdout_bytes());
}

// The row after the one that holds exactly `command`, or "" when there is none.
std::string row_after(const std::vector<std::string>& rows, const std::string& command) {
    for (size_t row = 0; row + 1 < rows.size(); ++row)
        if (rows[row] == command) return rows[row + 1];
    return "";
}

// scripts/read in a copy of the source tree with no build of its own: the
// first run says in one line that it builds and shows the reading; the
// second shows it without a word; after a source changed so that it no
// longer compiles, the build's output comes out instead of the old program.
TEST_F(Terminal, ScriptsReadBuildsWhenTheSourcesChangeAndShowsTheBuildOnlyWhenItFails) {
    const std::filesystem::path tree = directory_ / "tree";
    std::filesystem::create_directory(tree);
    for (const auto& entry : std::filesystem::directory_iterator(ELM_SOURCE_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("build", 0) == 0 || name == ".git") continue;
        std::filesystem::copy(entry.path(), tree / name, std::filesystem::copy_options::recursive);
    }
    const std::chrono::minutes build_time(4);
    TmuxPane& pane = open_pane();
    std::vector<sim::InputBatch> start_up;

    save_modes("before");
    pane.type("tree/scripts/read 4");
    pane.keys({"Enter"});
    ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.alternate_screen(); }, build_time)) << joined(pane.capture());
    expect_model_screen(start_up, "the first run");
    pane.keys({"Escape"});
    expect_shell_back(0);
    EXPECT_EQ(row_after(pane.capture(), "$ tree/scripts/read 4"), "building the reading of April 4 ...")
        << joined(pane.capture());

    save_modes("before");
    pane.type("./tree/scripts/read 4");
    pane.keys({"Enter"});
    expect_model_screen(start_up, "the second run");
    pane.keys({"Escape"});
    expect_shell_back(0);
    EXPECT_EQ(row_after(pane.capture_joined(), "$ ./tree/scripts/read 4").rfind("$ echo", 0), 0u)
        << joined(pane.capture());

    std::ofstream(tree / "viewer/page.cpp", std::ios::app) << "this line does not compile\n";
    save_modes("before");
    pane.type("tree/scripts/read 4 2> err");
    pane.keys({"Enter"});
    ASSERT_TRUE(TmuxPane::wait_until([&] { return screen_holds("$ tree/scripts/read 4 2> err"); }));
    ASSERT_TRUE(TmuxPane::wait_until([&] { return last_line() == "$"; }, build_time)) << joined(pane.capture());
    expect_shell_back(1);
    std::string errors = read_file(directory_ / "err");
    EXPECT_EQ(errors.rfind("building the reading of April 4 ...\n", 0), 0u) << errors;
    EXPECT_NE(errors.find("page.cpp:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("\nscripts/read: the build of elm04 failed (log: "), std::string::npos) << errors;
}

}  // namespace

namespace {

TEST(NoTerminal, WithoutATerminalForKeysTheReadingDoesNotStart) {
    std::string output;
    FILE* pipe = popen((program + " </dev/null 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // One line, and not one byte that would act on a terminal.
    EXPECT_EQ(output, "elm04: standard input is not a terminal; the reading needs one for its keys\n");
}

TEST_F(Terminal, WithoutATerminalForTheScreenTheReadingDoesNotStart) {
    open_pane();
    start_reading(" > out 2> err");
    expect_shell_back(1);
    EXPECT_EQ(read_file(directory_ / "out"), "");
    EXPECT_EQ(read_file(directory_ / "err"),
              "elm04: neither standard output nor standard error is a terminal; the reading needs one for its "
              "screen\n");
}

}  // namespace
