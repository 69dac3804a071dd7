// The viewer's routines, grouped by the file that holds them. Every routine
// works on the one state block (data_block.h) and reaches the machine only
// through platform/platform.h.
#pragma once

#include <stdint.h>

#include "data_block.h"
#include "pc.h"

// A key or mouse event: high byte 0 is an extended key (or a mouse action)
// with its scan code in the low byte; any other high byte is an ordinary
// character in the low byte.
typedef uint16_t KeyCode;

// Characters that the viewer gives a meaning; the scan codes of the extended
// keys are the PC's own (pc::scan).
namespace keys {
constexpr uint8_t escape = 0x1B;
constexpr uint8_t enter = 0x0D;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t bell = 0x07;
constexpr uint8_t tab = 0x09;
constexpr uint8_t ordinary = 0x07;  // high byte of an ordinary character from wait_event
}  // namespace keys

constexpr uint8_t low_byte(KeyCode key) { return static_cast<uint8_t>(key); }
constexpr uint8_t high_byte(KeyCode key) { return static_cast<uint8_t>(key >> 8); }

// The viewer folds the case of A to Z alone: bit 5 tells a small letter from
// its capital.
constexpr uint8_t case_bit = 0x20;
// Gives the byte with A to Z made small; every other byte as it is.
constexpr uint8_t lower_case(uint8_t byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte | case_bit) : byte;
}
// Gives the byte with a to z made capital; every other byte as it is.
constexpr uint8_t upper_case(uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - case_bit) : byte;
}

// "Y" or "y" in the low byte answers a prompt with yes, whatever the high
// byte: with the case bit set, only those two give "y".
constexpr bool confirms(KeyCode answer) { return (low_byte(answer) | case_bit) == 'y'; }

// The attribute of the screen that the run leaves behind, and the row below
// the page.
constexpr uint8_t grey_on_black = 0x07;
constexpr uint8_t status_row = 24;

// A TAB shows as this many blank cells wherever it stands: there are no tab stops.
constexpr uint8_t tab_cells = 8;

// ---- document.cpp: the embedded document and its lines --------------------

// One stored line as line_length finds it: its length byte, widened, and
// its first byte.
struct StoredLine {
    uint16_t length;
    const uint8_t* text;
};

struct ExpandedLine {
    uint16_t length;         // bytes at the start of expand_buffer()
    const uint8_t* next;     // just past the line's last byte
};

// The length byte of line `index`; for line_count, the end of the document.
const uint8_t* line_address(uint16_t index);
// The length and first byte of the line whose length byte is at `line`.
StoredLine line_length(const uint8_t* line);
// The line with each TAB as eight blanks, into expand_buffer().
ExpandedLine expand_tabs(const uint8_t* text, uint16_t length);
// The 128-byte scratch buffer (the command tail's area once it has been read).
uint8_t* expand_buffer();
constexpr uint16_t expand_buffer_size = 128;

// ---- main.cpp: start-up and the main loop ---------------------------------

[[noreturn]] void viewer_main();
void init_screen();

// ---- screen.cpp: adapter and screen primitives ----------------------------

struct EgaPresence {
    bool present;
    uint8_t display_state;
};

void detect_video_segment();
// Asks the video BIOS for EGA information; gives whether an EGA or VGA
// answered and, if so, its display state (0 colour, 1 monochrome).
EgaPresence has_ega();
void wait_retrace();
void clear_video_memory();
// Stores `cells` cells of the character and attribute from the screen's start.
void fill_cells(uint16_t cells, uint8_t character, uint8_t attribute);
void clear_whole_screen();
void set_cursor(uint8_t row, uint8_t column);
// The cursor to a column of the status row.
void set_status_cursor(uint8_t column);
void hide_cursor();
void restore_cursor_shape();
void write_stdout(const void* bytes, uint16_t count);
// The run ends with the screen cleared to grey on black.
[[noreturn]] void clear_and_exit();
// The run ends with the screen as it stands; the cursor's shape is given back.
[[noreturn]] void exit_viewer();

// ---- page.cpp: page drawing ----------------------------------------------

struct DrawnLine {
    uint8_t attribute;       // the attribute in force after the line
    const uint8_t* next;     // the next stored line
};

void draw_page_direct();
void draw_page_dos();
void clear_text_area();
DrawnLine draw_line_direct(const uint8_t* line, uint16_t offset, uint8_t attribute);
// Gives the screen cells that a stored byte takes where the page is stored
// into video memory: a TAB eight, a colour marker none, any other byte one.
// The page and the match's screen column both count by it. It is inlined
// into both loops: a call for every byte costs more code and time.
__attribute__((always_inline)) inline uint8_t display_cells(uint8_t byte) {
    const DisplaySettings& display = state.display;
    if (byte == keys::tab) return tab_cells;
    if (byte == display.marker_byte_1 || byte == display.marker_byte_2 || byte == display.marker_byte_3) {
        return 0;
    }
    return 1;
}

// ---- status.cpp: status row and help window -------------------------------

void draw_status_text(const char* text);
void draw_status_line();
void draw_initial_status();
// Shows the help window until Esc or the mouse's right button closes it.
void show_help();

// ---- events.cpp: the event source ----------------------------------------

void detect_mouse();
// Waits, polling the keyboard and then the mouse, for the next key or mouse
// action, and gives it as a KeyCode.
KeyCode wait_event();

// ---- navigation.cpp: the wanted top line of a move -------------------------

// The wanted top line of PgDn, PgUp, Up and Down.
uint16_t next_page_top();
uint16_t previous_page_top();
uint16_t line_up_top();
uint16_t line_down_top();
// Gives `wanted` when it lies inside the document, 0 when it lies above it,
// and top_line when it lies at or past the end.
uint16_t clamp_top_line(int16_t wanted);
// Gives the first line of page `page` (counted from 1), clamped; page 0
// gives top_line.
uint16_t page_to_top_line(uint16_t page);

// The target of a navigation key, and whether the scan code is one.
struct Navigation {
    uint16_t top;
    bool is_navigation;
};

Navigation navigation_target(uint8_t scan_code);

// ---- switches.cpp: the command-line switch and the raw hard copy -----------

void parse_switches();

// ---- copies.cpp: disk and printer copies ----------------------------------

// Writes all `count` bytes to the handle, or ends the run with
// "DOS Write Error." when DOS reports the write as failed or moves fewer.
void write_all_or_end(uint16_t handle, const void* bytes, uint16_t count);
void write_document(uint16_t handle);

// How a copy prompt closed: the key that answered it, and whether the copy
// was confirmed and written.
struct CopyOutcome {
    KeyCode answer;
    bool written;
};

// Asks before the disk copy and writes it on "y"; gives the answer and
// whether the file was written. A failed create or write ends the run.
CopyOutcome clone_to_disk();
// Asks before the printer copy and prints on "y"; gives the answer, its low
// byte ORed with 20h, and whether the copy was printed.
CopyOutcome print_document();

// ---- input.cpp: counted input and the page jump ---------------------------

// Reads into the field whose first byte (max_length) is at `field`; true when
// the input was cancelled with Esc.
bool read_field(uint8_t* field);

// The wanted top line after an ordinary character, and whether the page
// jump moved there (the page is then drawn) or the page on screen stays.
struct PageJump {
    uint16_t top;
    bool jumped;
};

// A digit opens the page prompt; gives the first line of the page typed
// there, or, for any other character and for Esc, what stay_on_page gives.
PageJump jump_to_page(uint8_t character);
// The page on screen stays and is not drawn again: gives next_line lowered by
// one page, at least 0, with the status row drawn whole again.
uint16_t stay_on_page();
void show_page_prompt();
// Gives the first line of the page typed into page_field, or top_line when
// nothing was typed.
uint16_t page_field_to_top();

// ---- commands.cpp and search.cpp: dispatch, command keys, find and chapter jump

// What handle_event does after a command key.
enum class CommandAction : uint8_t {
    search,         // run search_document
    act_on_key,     // act on `key`: no command, or the answer to a copy prompt
    command_done,   // help or a copy ran to its end: as a key without a meaning
    nothing_typed,  // the find prompt was left empty: as a character without a command
};

struct CommandResult {
    KeyCode key;             // the key, with a to z made capital
    CommandAction action;
};

// Runs the command of a key outside pause mode; gives what handle_event is
// to do next.
CommandResult handle_command_key(KeyCode key);
// Waits for one event and acts on it; true when the run is to end.
bool handle_event();
// A new search from the origin in top_line, after the find prompt or
// start_marker_search.
void set_up_search();
void start_marker_search(uint8_t marker);
// Runs the search that the set-up or the previous searches left; gives the
// wanted top line: the first line of the page that holds the match, or,
// when nothing is found, the page to show again.
uint16_t search_document();
void lowercase_pattern();
void clear_match();
void match_display_column();
uint16_t row_offset();
void paint_match();
