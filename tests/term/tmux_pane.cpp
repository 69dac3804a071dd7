/*
 * Drives a private tmux server by running one shell command for each action and reading back its
 * printed output. Input, resizing and screen queries go through one helper that puts the server's
 * socket name in front, so the name must be set before the first command. The constructor starts a
 * bash with a nearly empty environment and waits for its prompt; the destructor kills the server
 * and removes its socket file.
 */
#include "tmux_pane.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace term_test {

namespace {

// Returns whatever the command printed, or an empty string when the pipe can't be opened; the exit
// status is dropped, so callers judge by the text alone.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

// Blank rows stay as empty strings, so an index into the result is a row number, while a final
// newline adds no extra entry: "a  \n\nb\n" gives "a", "", "b".
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string hex_bytes(const std::string& bytes) {
    std::string text;
    char piece[4];
    // The unsigned type matters: a negative char would be widened and print as ffffffe2 instead of
    // e2.
    for (unsigned char byte : bytes) {
        snprintf(piece, sizeof piece, "%02x ", byte);
        text += piece;
    }
    return text;
}

}  // namespace

std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word) {
        // A single-quoted shell word can't hold a quote, so the word is closed, an escaped quote
        // added and the word reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            text += "'\\''";
        } else {
            text += c;
        }
    }
    return text + "'";
}

bool TmuxPane::available() { return system("tmux -V >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(int columns, int rows, const std::string& directory,
                   const std::vector<std::string>& environment) {
    static std::atomic<int> serial{0};
    // The process id separates test programs running at once, the counter separates panes within
    // one program.
    socket_ = "elm-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    // env -i would also drop the TERM and TMUX that tmux sets, so they are passed on by hand. They
    // expand only in the pane, as the whole command is quoted once more below.
    std::string shell = "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=" + quoted(directory) +
                        " LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' TERM=\"$TERM\" TMUX=\"$TMUX\"";
    for (const std::string& setting : environment) shell += " " + quoted(setting);
    shell += " bash --norc --noprofile";
    tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
         quoted(directory) + " " + quoted(shell));
    // Asked for while the server is running, since the destructor needs the path after killing it.
    socket_path_ = tmux("display-message -p '#{socket_path}'");
    while (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
    // A status line would take a row from the pane, so it goes off before the window is set to the
    // exact size.
    tmux("set-option -g status off");
    tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    wait_until([&] {
        std::vector<std::string> lines = capture();
        return !lines.empty() && lines[0].rfind("$", 0) == 0;
    });
}

TmuxPane::~TmuxPane() {
    tmux("kill-server");
    if (!socket_path_.empty()) unlink(socket_path_.c_str());
}

std::string TmuxPane::tmux(const std::string& arguments) {
    return run("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

// With -l the text "Enter" is typed as five letters rather than pressed as a key.
void TmuxPane::type(const std::string& text) { tmux("send-keys -l " + quoted(text)); }

void TmuxPane::keys(const std::vector<std::string>& names) {
    std::string arguments;
    for (const std::string& name : names) arguments += " " + quoted(name);
    tmux("send-keys" + arguments);
}

void TmuxPane::send_bytes(const std::string& bytes) { tmux("send-keys -H " + hex_bytes(bytes)); }

void TmuxPane::resize(int columns, int rows) {
    tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxPane::capture() { return split_lines(tmux("capture-pane -p")); }

std::vector<std::string> TmuxPane::capture_joined() { return split_lines(tmux("capture-pane -p -J")); }

PaneCursor TmuxPane::cursor() {
    std::string text = tmux("display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'");
    // Empty or unreadable output leaves the cursor at -1, -1 and hidden.
    PaneCursor cursor{-1, -1, false};
    int flag = 0;
    if (sscanf(text.c_str(), "%d %d %d", &cursor.column, &cursor.row, &flag) == 3) cursor.visible = flag != 0;
    return cursor;
}

bool TmuxPane::alternate_screen() { return tmux("display-message -p '#{alternate_on}'").rfind("1", 0) == 0; }

// Quoted twice: the path for the shell that tmux starts in order to run cat, then the whole cat
// command for the shell that runs tmux.
void TmuxPane::log_output(const std::string& path) { tmux("pipe-pane -o " + quoted("cat >> " + quoted(path))); }

bool TmuxPane::wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Checked before the clock, so the condition is tried at least once even with a limit of
        // zero.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

}  // namespace term_test
