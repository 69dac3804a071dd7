// A real terminal for the tests and the benchmark: a private tmux server
// with one pane of a given size running a plain shell.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace term_test {

struct PaneCursor {
    int column;
    int row;
    bool visible;
};

class TmuxPane {
public:
    // Starts the server and a shell in `directory`; `environment` holds
    // extra NAME=value settings for the shell.
    TmuxPane(int columns, int rows, const std::string& directory,
             const std::vector<std::string>& environment = {});
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    static bool available();

    // Text typed as it stands, and keys by tmux's names (Enter, Escape,
    // NPage, F1, C-c, M-f).
    void type(const std::string& text);
    void keys(const std::vector<std::string>& names);
    // Bytes as they stand, e.g. a mouse report.
    void send_bytes(const std::string& bytes);

    void resize(int columns, int rows);

    // The pane's rows, trailing blanks removed.
    std::vector<std::string> capture();
    // The same with rows that the terminal wrapped joined up again.
    std::vector<std::string> capture_joined();
    PaneCursor cursor();
    // Whether the pane shows its alternate screen.
    bool alternate_screen();

    // Everything the pane's programs write from now on, appended to `path`.
    void log_output(const std::string& path);

    // Polls until `done` holds or the time is up; true when it held.
    static bool wait_until(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

private:
    std::string tmux(const std::string& arguments);
    std::string socket_;
    std::string socket_path_;  // the server leaves its socket file behind
};

// Shell-quotes one word.
std::string quoted(const std::string& word);

}  // namespace term_test
