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

// "Y" or "y" in the low byte answers a prompt with yes, whatever the high byte.
constexpr bool confirms(KeyCode answer) { return (low_byte(answer) | 0x20) == 'y'; }

// The attribute of the screen that the run leaves behind, and the row below
// the page.
constexpr uint8_t grey_on_black = 0x07;
constexpr uint8_t status_row = 24;

// The navigation targets and the page numbers count in pages of this many lines.
constexpr int page_length = 24;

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

// ---- status.cpp: status row and help window -------------------------------

void draw_status_text(const char* text);
void draw_status_line();
void draw_initial_status();
KeyCode show_help();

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
KeyCode clone_to_disk();
KeyCode print_document();

// ---- input.cpp: counted input and the page jump ---------------------------

// Reads into the field whose first byte (max_length) is at `field`; true when
// the input was cancelled with Esc.
bool read_field(uint8_t* field);
uint16_t jump_to_page(uint8_t character);
void show_page_prompt();
uint16_t page_field_to_top();

// ---- commands.cpp and search.cpp: dispatch, command keys, find and chapter jump

struct CommandResult {
    KeyCode key;             // what handle_event goes on with
    bool search_requested;
};

CommandResult handle_command_key(KeyCode key);
// Waits for one event and acts on it; true when the run is to end.
bool handle_event();
// A new search from the origin in top_line, after the find prompt or
// start_marker_search.
void set_up_search();
void start_marker_search(uint8_t marker);
uint16_t search_document();
void lowercase_pattern();
void clear_match();
void match_display_column();
uint16_t row_offset();
void paint_match();
