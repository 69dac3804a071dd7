// The viewer's one static block: every setting, text and state field, in the
// order in which the image carries them from offset 0103h on. The DOS build
// places `state` there as it stands; nothing else of the viewer is writable.
//
// Offsets in the comments are image offsets. Multi-byte fields are
// little-endian and unaligned; never take the address of a 16-bit field.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ELM_PACKED __attribute__((packed))

// A colour attribute and its marker byte come in pairs; the block keeps them
// as eight bytes in this order.
struct ELM_PACKED DisplaySettings {
    uint8_t normal_attr;    // text area in direct mode; what a marker toggles back to
    uint8_t status_attr;    // the status row; OR 08h is the colour highlight
    uint8_t marker_attr_1;  // the text colour that marker_byte_1 switches on
    uint8_t marker_byte_1;  // E0h
    uint8_t marker_attr_2;  // the text colour that marker_byte_2 switches on
    uint8_t marker_byte_2;  // E1h
    uint8_t marker_attr_3;  // the same for marker_byte_3; also the help window's attribute on colour
    uint8_t marker_byte_3;  // E2h
};

// A counted input field: the most characters it holds, the number held after
// the last read, the characters, and the bounds of an accepted byte. The
// reader takes a field by the address of its first byte (`max_length`), so
// that the same code serves both sizes.
template <int Size>
struct ELM_PACKED InputField {
    uint8_t max_length;
    uint8_t typed_length;
    uint8_t chars[Size];  // the first typed_length are the input
    uint8_t lowest;       // compared as a signed byte
    uint8_t highest;      // compared as an unsigned byte
};

// The search of the document and its current match; every field starts at 0
// (the pattern empty). It sits in the block at 03E0h, as one record.
struct ELM_PACKED SearchState {
    uint16_t search_line;       // the origin: a pass begins at the line after it; then the match's line
    uint16_t search_end;        // a pass scans the line indexes below it
    uint16_t wrap_end;          // the origin, kept for the wrap-around pass
    uint8_t wrap_pending;       // 1 while a wrap-around pass may still follow
    InputField<12> find_field;  // the pattern: typed_length characters, A-Z folded
    uint8_t match_col;          // byte offset of the match in its stored line
    uint8_t match_row;          // screen row of the match's line; 0 with no match
    uint8_t highlight_on;       // 1 while the match is to be painted
    uint8_t marker_search;      // 1 from the set-up of an F2 or F3 search to its end
    uint8_t match_screen_col;   // screen column of the match's first character
};

// The fields marked ViewState are the viewer's view state: the switch
// settings, the adapter, the mouse, the pending redraw and the lines of the
// page. The design keeps them among the texts and work fields rather than
// together, so they are marked here instead of being one record.
struct ELM_PACKED DataBlock {
    uint16_t line_count;                 // 0103h: stored lines of the document (DocumentImage)
    DisplaySettings display;             // 0105h
    uint8_t unread_1[18];                // 010Dh: not read by the viewer
    char stored_name[10];                // 011Fh: "ELMnn.TXT" and its NUL
    uint8_t spare_zero;                  // 0129h: one more 00h behind the name; not read
    char help_text[656];                 // 012Ah: 16 lines of 39 characters, CR LF each
    uint8_t reserved_1;                  // 03BAh: not read
    uint8_t no_retrace_wait;             // 03BBh: ViewState; 0 under /c
    uint8_t direct_video;                // 03BCh: ViewState; 0 under /s and /p
    uint16_t screen_segment;             // 03BDh: ViewState; B800h or B000h
    uint8_t pause_mode;                  // 03BFh: ViewState; 1 under /p
    uint8_t has_mouse;                   // 03C0h: ViewState; 1 when a mouse driver answered
    uint16_t reserved_2;                 // 03C1h: not read
    uint8_t redraw;                      // 03C3h: ViewState; the next pass draws from next_line
    uint8_t keep_position;               // 03C4h: ViewState; set by help and the copy prompts
    char line_end[2];                    // 03C5h: CR LF, written behind each line
    uint16_t next_line;                  // 03C7h: ViewState; the line after the page, or the wanted top
    uint16_t top_line;                   // 03C9h: ViewState; top line of the page on screen
    uint16_t page_lines;                 // 03CBh: ViewState; 24, never changed
    uint16_t reserved_3;                 // 03CDh: not read
    uint8_t screen_attr;                 // 03CFh: ViewState; attribute of whole-screen clears
    uint16_t digit_weight;               // 03D0h: weight of the next digit of the page number
    char form_feeds[2];                  // 03D2h: end of the raw hard copy
    uint16_t page_number;                // 03D4h: the page number as it is converted
    InputField<3> page_field;            // 03D6h: the digits typed at the page prompt
    uint8_t reserved_4;                  // 03DDh: 01h; not read
    uint8_t reserved_5;                  // 03DEh: not read
    uint8_t status_column;               // 03DFh: cells written by draw_status_text
    SearchState search;                  // 03E0h
    uint8_t cursor_start;                // 03FCh: ViewState; cursor start line found at start-up
    uint8_t cursor_end;                  // 03FDh: ViewState; cursor end line found at start-up
    uint8_t unread_2[8];                 // 03FEh: not read by the viewer
    char printer_prompt[22];             // 0406h: Alt-H and /h ask with it
    char copy_prompt[68];                // 041Ch: Alt-F asks with it
    char write_error_text[18];           // 0460h: "DOS Write Error.", ends in CR LF
    char find_prompt[20];                // 0472h: covers columns 34 to 53 of the status row
    char bad_switch_text[18];            // 0486h: "Unknown Parameter."
    uint16_t bad_switch_length;          // 0498h: bytes of bad_switch_text
    char usage_text[137];                // 049Ah: CR LF, the banner, CR LF
    uint16_t usage_length;               // 0523h: bytes of usage_text
    char pause_status_text[79];          // 0525h: the status row under /p
    char page_prompt_text[11];           // 0574h: " Page:" and blanks for the digits
    uint8_t page_prompt_length;          // 057Fh: bytes of page_prompt_text
    char normal_status_text[81];         // 0580h: 79 shown, two more blanks
};

static_assert(offsetof(DataBlock, search) == 0x3E0 - 0x103, "SearchState lies at 03E0h");
static_assert(sizeof(DataBlock) == 0x5D1 - 0x103, "the data block ends at 05D0h");

// Every page of the viewer has this many lines; the block carries the same
// number in `page_lines`.
constexpr uint16_t page_length = 24;

// The image offset at which the block begins; field offsets add to it.
constexpr uint16_t data_block_origin = 0x103;

// The block with its initial values, as every run starts from it
// (viewer/data_block_init.h). The line count and the day digits of
// `stored_name` are what one deliverable's image changes.
constexpr uint16_t stored_name_day_offset = 3;  // the two digits at 0122h

// The running state.
extern DataBlock state;
