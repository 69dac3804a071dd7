// The POSIX terminal itself: which descriptors it is, raw mode, the
// alternate screen, mouse reporting, and putting all of it back on every way
// out, signals included. Escape sequences that set modes live here; the
// screen's contents are the renderer's.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace term {

// Checks that there is a terminal to read keys from and to draw on, one
// that can place the cursor, at least 80x25. On failure gives false and a
// one-line message (without the program name or the line end) in
// `problem`. The keys come from standard input; the screen goes to standard
// output, or to standard error when standard output is redirected.
bool open_terminal(std::string& problem);

// The size of the terminal's window, 0 by 0 when it cannot be told.
struct WindowSize {
    int columns;
    int rows;
};
WindowSize window_size();

// Whether the PC's 80x25 screen fits; a size that cannot be told is taken
// to fit.
bool screen_fits(WindowSize size);

// The text of a window too small, "NAME needs 80x25; this window is CxR".
std::string too_small_notice(const char* program, WindowSize size);

// Whether the locale's character set is UTF-8, so that the glyphs of code
// page 437 may go out as UTF-8; sets LC_CTYPE from the environment.
bool locale_is_utf8();

// Whether the terminal erases in the background colour in force (bce).
// Told by TERM: GNU screen (outside tmux, which sets TERM alike) and the
// DEC VT terminals do not; the emulators in use today do.
bool terminal_erases_in_colour();

// True when standard output is the terminal (handle 1 is then the console).
bool standard_output_is_terminal();

// Raw mode, with the terminal's own signal keys left on, and the handlers
// that restore the terminal on every signal whose default ends the program.
// SIGTSTP restores it and stops, and sets it up again when continued.
// SIGPIPE and SIGXFSZ are ignored: their writes fail instead.
void enter_raw_mode();

// The alternate screen, with the cursor hidden until the first frame.
void enter_screen();

// SGR mouse reports of presses, releases and drags, on or off.
void set_mouse_reporting(bool on);

// Everything back as it was found: mouse reporting off, cursor shown,
// the main screen, cooked mode. Safe to call more than once.
void restore_terminal();

// Restores the terminal and ends the process by the signal's default
// action, so that the shell sees the signal as the cause.
[[noreturn]] void end_by_signal(int signal_number);

// Writes all the bytes to the terminal.
void write_terminal(const char* bytes, size_t count);
inline void write_terminal(const std::string& bytes) { write_terminal(bytes.data(), bytes.size()); }

// Waits up to `timeout_ms` (-1: without limit) for input and reads what is
// there. Gives the number of bytes, 0 when none came in time or a signal
// came first, and -1 when the terminal has gone away.
int read_terminal(uint8_t* buffer, size_t size, int timeout_ms);

// True once after a resize or a return from suspension: the terminal's
// screen is no longer what was drawn.
bool take_repaint_request();

}  // namespace term
