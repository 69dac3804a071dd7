// Bytes written to the terminal: elm04 beside less on the same text, in the
// same 80x25 tmux pane, for start-up to the first page, one PgDn, one Down
// and a find that moves to another page. A benchmark, not a test: it
// prints a table and always exits 0 once it has run.
//
//     term_bytes_benchmark [ELM04 [DOCUMENT]]
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "document_check.h"
#include "tmux_pane.h"
#include "tool_io.h"

namespace {

using term_test::TmuxPane;

struct Step {
    const char* name;
    std::function<void(TmuxPane&)> elm;
    std::function<void(TmuxPane&)> less;
};

// The document as a text file: each line with its TABs as eight blanks, the
// heading marker 00h as the blank it shows as, and a line feed.
std::string expanded_text(const std::string& stored) {
    const std::vector<std::string> lines = elm_tools::stored_lines(stored).value();
    std::string text;
    for (const std::string& line : lines) {
        for (char c : line) {
            if (c == '\t') {
                text += "        ";
            } else {
                text += c == '\0' ? ' ' : c;
            }
        }
        text += '\n';
    }
    return text;
}

uintmax_t size_of(const std::filesystem::path& path) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Waits until the log has grown and then stayed the same for a while.
uintmax_t settled_size(const std::filesystem::path& log, uintmax_t before) {
    using namespace std::chrono_literals;
    auto start = std::chrono::steady_clock::now();
    uintmax_t size = size_of(log);
    auto last_change = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(20ms);
        uintmax_t now = size_of(log);
        auto time = std::chrono::steady_clock::now();
        if (now != size) {
            size = now;
            last_change = time;
        }
        if (size > before && time - last_change > 400ms) return size;
        if (time - start > 5s) return size;
    }
}

// Runs one program in a fresh pane: the pane's command waits for a line
// with echo off, so that nothing but the program writes once it starts.
std::vector<uintmax_t> measure(const std::string& command, const std::vector<Step>& steps, bool elm,
                               const std::filesystem::path& directory) {
    std::filesystem::path log = directory / (elm ? "elm.log" : "less.log");
    std::filesystem::remove(log);
    TmuxPane pane(80, 25, directory.string());
    pane.type("stty -echo; read line; exec " + command);
    pane.keys({"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pane.log_output(log.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<uintmax_t> bytes;
    uintmax_t before = size_of(log);
    pane.keys({"Enter"});
    uintmax_t after = settled_size(log, before);
    bytes.push_back(after - before);
    for (const Step& step : steps) {
        before = after;
        (elm ? step.elm : step.less)(pane);
        after = settled_size(log, before);
        bytes.push_back(after - before);
    }
    pane.keys({"q"});
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::string elm = argc > 1 ? argv[1] : ELM_TERM_PROGRAM_DIR "/elm04";
    std::string document = argc > 2 ? argv[2] : ELM_DOCUMENTS_DIR "/ELM04.DOC";
    if (!TmuxPane::available() || system("less -V >/dev/null 2>&1") != 0) {
        fprintf(stderr, "term_bytes_benchmark: needs tmux and less\n");
        return 1;
    }
    char pattern[] = "/tmp/elm-bytes-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    std::filesystem::path directory = pattern;
    std::filesystem::path text = directory / "ELM04.txt";
    std::ofstream(text, std::ios::binary) << expanded_text(elm_tools::read_file(document));

    // The find moves both to the page of line 126 (the first "Mizpeh").
    const std::vector<Step> steps = {
        {"one PgDn", [](TmuxPane& p) { p.keys({"NPage"}); }, [](TmuxPane& p) { p.keys({"NPage"}); }},
        {"one Down", [](TmuxPane& p) { p.keys({"Down"}); }, [](TmuxPane& p) { p.keys({"Down"}); }},
        {"find on another page",
         [](TmuxPane& p) {
             p.type("f");
             p.type("Mizpeh");
             p.keys({"Enter"});
         },
         [](TmuxPane& p) {
             p.type("/");
             p.type("Mizpeh");
             p.keys({"Enter"});
         }},
    };
    std::vector<uintmax_t> elm_bytes = measure(term_test::quoted(elm), steps, true, directory);
    std::string less = "env LESSHISTFILE=- less " + term_test::quoted(text.string());
    std::vector<uintmax_t> less_bytes = measure(less, steps, false, directory);

    printf("Bytes written to an 80x25 terminal (tmux), %s against less\n\n",
           std::filesystem::path(elm).filename().c_str());
    printf("| %-28s | %8s | %8s | %9s |\n", "step", "elm", "less", "elm/less");
    printf("|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(10, '-').c_str(),
           std::string(10, '-').c_str(), std::string(11, '-').c_str());
    const char* names[] = {"start-up to the first page", steps[0].name, steps[1].name, steps[2].name};
    uintmax_t elm_total = 0, less_total = 0;
    for (size_t i = 0; i < elm_bytes.size() && i < less_bytes.size(); ++i) {
        double ratio = less_bytes[i] ? static_cast<double>(elm_bytes[i]) / static_cast<double>(less_bytes[i]) : 0;
        printf("| %-28s | %8ju | %8ju | %9.2f |\n", names[i], elm_bytes[i], less_bytes[i], ratio);
        elm_total += elm_bytes[i];
        less_total += less_bytes[i];
    }
    printf("| %-28s | %8ju | %8ju | %9.2f |\n", "all four", elm_total, less_total,
           less_total ? static_cast<double>(elm_total) / static_cast<double>(less_total) : 0);
    std::error_code error;
    std::filesystem::remove_all(directory, error);
    return 0;
}
