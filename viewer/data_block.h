// The viewer's one static block: every setting, text and state field, in the
// order in which the image carries them from offset 0103h on. The DOS build
// places `state` there as it stands; nothing else of the viewer is writable.
//
// Offsets in the comments are image offsets. Multi-byte fields are
// little-endian and unaligned; never take the address of a 16-bit field.
#pragma once

#include <stdint.h>

#define ELM_PACKED __attribute__((packed))

// A colour attribute and its marker byte come in pairs; the block keeps them
// as eight bytes in this order.
struct ELM_PACKED DisplaySettings {
    uint8_t normal_attr;    // text area in direct mode; what a marker toggles back to
    uint8_t status_attr;    // the status row; OR 08h is the colour highlight
    uint8_t marker_attr_1;
    uint8_t marker_byte_1;
    uint8_t marker_attr_2;
    uint8_t marker_byte_2;
    uint8_t marker_attr_3;  // also the help window's attribute on colour
    uint8_t marker_byte_3;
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

struct ELM_PACKED DataBlock {
    uint16_t line_count;                 // 0103h: stored lines of the document
    DisplaySettings display;             // 0105h
    uint8_t unread_1[18];                // 010Dh: not read by the viewer
    char stored_name[10];                // 011Fh: "ELMnn.TXT" and its NUL
    uint8_t spare_zero;                  // 0129h
    char help_text[656];                 // 012Ah: 16 lines of 39 characters, CR LF each
    uint8_t reserved_1;                  // 03BAh
    uint8_t no_retrace_wait;             // 03BBh: 0 under /c
    uint8_t direct_video;                // 03BCh: 0 under /s and /p
    uint16_t screen_segment;             // 03BDh: B800h or B000h
    uint8_t pause_mode;                  // 03BFh: 1 under /p
    uint8_t has_mouse;                   // 03C0h
    uint16_t reserved_2;                 // 03C1h
    uint8_t redraw;                      // 03C3h: the next pass draws from next_line
    uint8_t keep_position;               // 03C4h: set by help and the copy prompts
    char line_end[2];                    // 03C5h: CR LF
    uint16_t next_line;                  // 03C7h: after drawing, the line after the page
    uint16_t top_line;                   // 03C9h: top line of the page on screen
    uint16_t page_lines;                 // 03CBh: 24
    uint16_t reserved_3;                 // 03CDh
    uint8_t screen_attr;                 // 03CFh: attribute of whole-screen clears
    uint16_t digit_weight;               // 03D0h: page number conversion
    char form_feeds[2];                  // 03D2h: end of the raw hard copy
    uint16_t page_number;                // 03D4h: page number conversion
    InputField<3> page_field;          // 03D6h
    uint8_t reserved_4;                  // 03DDh
    uint8_t reserved_5;                  // 03DEh
    uint8_t status_column;               // 03DFh: cells written by draw_status_text
    uint16_t search_line;                // 03E0h: search origin, then the match's line
    uint16_t search_end;                 // 03E2h: bound of the running pass
    uint16_t wrap_end;                   // 03E4h: the origin, for the wrap-around pass
    uint8_t wrap_pending;                // 03E6h
    InputField<12> find_field;         // 03E7h: the pattern
    uint8_t match_col;                   // 03F7h: byte offset of the match in its line
    uint8_t match_row;                   // 03F8h: screen row of the match
    uint8_t highlight_on;                // 03F9h
    uint8_t marker_search;               // 03FAh: an F2 or F3 search is running
    uint8_t match_screen_col;            // 03FBh
    uint8_t cursor_start;                // 03FCh: cursor shape found at start-up
    uint8_t cursor_end;                  // 03FDh
    uint8_t unread_2[8];                 // 03FEh: not read by the viewer
    char printer_prompt[22];             // 0406h
    char copy_prompt[68];                // 041Ch
    char write_error_text[18];           // 0460h: ends in CR LF
    char find_prompt[20];                // 0472h
    char bad_switch_text[18];            // 0486h
    uint16_t bad_switch_length;          // 0498h
    char usage_text[137];                // 049Ah: CR LF, the banner, CR LF
    uint16_t usage_length;               // 0523h
    char pause_status_text[79];          // 0525h
    char page_prompt_text[11];           // 0574h
    uint8_t page_prompt_length;          // 057Fh
    char normal_status_text[81];         // 0580h: 79 shown, two more blanks
};

static_assert(sizeof(DataBlock) == 0x5D1 - 0x103, "the data block ends at 05D0h");

// The image offset at which the block begins; field offsets add to it.
constexpr uint16_t data_block_origin = 0x103;

// The block with its initial values, as every run starts from it
// (viewer/data_block_init.h). The line count and the day digits of
// `stored_name` are what one deliverable's image changes.
constexpr uint16_t stored_name_day_offset = 3;  // the two digits at 0122h

// The running state.
extern DataBlock state;
