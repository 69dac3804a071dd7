// Terminal modes and the restoring of them.
//
// The signal handlers do only what is safe there: write() of fixed
// sequences, tcsetattr(), and setting a flag that the input wait reads.
#include "terminal.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <stdlib.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace term {

namespace {

constexpr int input_fd = 0;
constexpr int minimum_columns = 80;
constexpr int minimum_rows = 25;

constexpr char alternate_screen_on[] = "\x1b[?1049h";
constexpr char alternate_screen_off[] = "\x1b[?1049l";
constexpr char cursor_hidden[] = "\x1b[?25l";
constexpr char cursor_shown[] = "\x1b[?25h";
constexpr char colours_reset[] = "\x1b[0m";
// Press and release (1000), motion while a button is held (1002), in the
// SGR encoding (1006), which has no limit on the column and row.
constexpr char mouse_on[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char mouse_off[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// CAN ends an escape sequence that a signal cut in half.
constexpr char cancel_sequence[] = "\x18";

int output_fd = 1;
bool output_is_standard = true;
struct termios saved_modes;
bool modes_saved = false;

// What is set now; read by the signal handlers.
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t screen_active = 0;
volatile sig_atomic_t mouse_active = 0;
volatile sig_atomic_t repaint_requested = 0;

// Every signal whose default action ends the process, so that none of
// them leaves the terminal raw; the real-time signals are added at run time.
constexpr int ending_signals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

void write_all(const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(output_fd, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

template <size_t Size>
void write_all(const char (&text)[Size]) {
    write_all(text, Size - 1);
}

void apply_raw_modes() {
    struct termios raw = saved_modes;
    raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
    // ISIG stays: the terminal itself turns Ctrl-C, Ctrl-\ and Ctrl-Z into
    // signals, which act even while a write blocks.
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | IEXTEN));
    raw.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Keys typed ahead stay for the viewer, as in the PC's keyboard buffer.
    tcsetattr(input_fd, TCSADRAIN, &raw);
}

// Async-signal-safe.
void restore_everything() {
    if (mouse_active) {
        write_all(mouse_off);
        mouse_active = 0;
    }
    if (screen_active) {
        write_all(colours_reset);
        write_all(cursor_shown);
        write_all(alternate_screen_off);
        screen_active = 0;
    }
    if (raw_active) {
        // What the reading did not read (a key, half a mouse report) is no
        // input for the shell.
        tcsetattr(input_fd, TCSAFLUSH, &saved_modes);
        raw_active = 0;
    }
}

// For the crash signals the handler was reset on entry. A signal that
// another process sent comes again at once; a real fault happens again when
// the handler returns. Either way the default action follows.
void on_ending_signal(int signal_number) {
    write_all(cancel_sequence);
    restore_everything();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Puts the terminal back and stops; once continued, sets it up again as it
// was and asks for a repaint. The stop happens inside the handler, when
// SIGTSTP is unblocked, so the setting up follows in either case: after
// `fg`, or at once when the process group is orphaned and the kernel drops
// the stop (no job-control shell would ever continue it).
void on_stop(int) {
    int saved_errno = errno;
    int screen = screen_active;
    int raw = raw_active;
    int mouse = mouse_active;
    write_all(cancel_sequence);
    restore_everything();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    install(SIGTSTP, on_stop, SA_RESTART);
    if (raw) {
        apply_raw_modes();
        raw_active = 1;
    }
    if (screen) {
        write_all(alternate_screen_on);
        write_all(cursor_hidden);
        screen_active = 1;
    }
    if (mouse) {
        write_all(mouse_on);
        mouse_active = 1;
    }
    repaint_requested = 1;
    errno = saved_errno;
}

// A stop from elsewhere (SIGSTOP) left the terminal to others meanwhile.
void on_continue(int) { repaint_requested = 1; }

void on_resize(int) { repaint_requested = 1; }

}  // namespace

bool open_terminal(std::string& problem) {
    if (!isatty(input_fd)) {
        problem = "standard input is not a terminal; the reading needs one for its keys";
        return false;
    }
    if (isatty(1)) {
        output_fd = 1;
        output_is_standard = true;
    } else if (isatty(2)) {
        output_fd = 2;
        output_is_standard = false;
    } else {
        problem = "neither standard output nor standard error is a terminal; the reading needs one for its screen";
        return false;
    }
    // Without a terminal type nothing tells how to place the cursor, and a
    // "dumb" terminal cannot: the escapes would show as text.
    const char* type = getenv("TERM");
    if (type == nullptr || *type == '\0' || strcmp(type, "dumb") == 0) {
        problem = std::string(type == nullptr || *type == '\0' ? "TERM is not set" : "TERM is dumb") +
                  "; the reading needs a terminal that can place the cursor";
        return false;
    }
    WindowSize size = window_size();
    if (!screen_fits(size)) {
        problem = "the terminal is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                  "; the reading needs at least 80x25";
        return false;
    }
    if (tcgetattr(input_fd, &saved_modes) != 0) {
        problem = "the terminal's modes cannot be read";
        return false;
    }
    modes_saved = true;
    return true;
}

WindowSize window_size() {
    struct winsize size;
    if (ioctl(output_fd, TIOCGWINSZ, &size) != 0) return WindowSize{0, 0};
    return WindowSize{size.ws_col, size.ws_row};
}

bool screen_fits(WindowSize size) {
    if (size.columns == 0 || size.rows == 0) return true;
    return size.columns >= minimum_columns && size.rows >= minimum_rows;
}

std::string too_small_notice(const char* program, WindowSize size) {
    return std::string(program) + " needs 80x25; this window is " + std::to_string(size.columns) + "x" +
           std::to_string(size.rows);
}

bool locale_is_utf8() {
    setlocale(LC_CTYPE, "");
    return strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool standard_output_is_terminal() { return output_is_standard; }

bool terminal_erases_in_colour() {
    const char* name = getenv("TERM");
    if (name == nullptr) return true;
    bool screen = strncmp(name, "screen", 6) == 0 && getenv("TMUX") == nullptr;
    bool dec_vt = name[0] == 'v' && name[1] == 't' && name[2] >= '0' && name[2] <= '9';
    return !screen && !dec_vt;
}

void enter_raw_mode() {
    if (!modes_saved) return;
    for (int signal_number : ending_signals) install(signal_number, on_ending_signal, 0);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        install(signal_number, on_ending_signal, 0);
    for (int signal_number : crash_signals) install(signal_number, on_ending_signal, SA_RESETHAND);
    install(SIGTSTP, on_stop, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
    install(SIGWINCH, on_resize, SA_RESTART);
    // A reader of standard output that goes away, and a file-size limit
    // reached in a copy, make the writes fail, which the reading tells;
    // neither may end it with the terminal raw.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    apply_raw_modes();
    raw_active = 1;
}

void enter_screen() {
    if (screen_active) return;
    write_all(alternate_screen_on);
    write_all(cursor_hidden);
    screen_active = 1;
}

void set_mouse_reporting(bool on) {
    if (on == (mouse_active != 0)) return;
    if (on) {
        write_all(mouse_on);
    } else {
        write_all(mouse_off);
    }
    mouse_active = on;
}

void restore_terminal() { restore_everything(); }

void end_by_signal(int signal_number) {
    restore_everything();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    _exit(128 + signal_number);
}

void write_terminal(const char* bytes, size_t count) { write_all(bytes, count); }

int read_terminal(uint8_t* buffer, size_t size, int timeout_ms) {
    struct pollfd wait_for{input_fd, POLLIN, 0};
    int ready = poll(&wait_for, 1, timeout_ms);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if ((wait_for.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return 0;
    ssize_t count = read(input_fd, buffer, size);
    if (count < 0) return errno == EINTR || errno == EAGAIN ? 0 : -1;
    if (count == 0) return -1;
    return static_cast<int>(count);
}

bool take_repaint_request() {
    if (!repaint_requested) return false;
    repaint_requested = 0;
    return true;
}

}  // namespace term
