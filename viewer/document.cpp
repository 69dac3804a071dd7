// The embedded document: a walk over its stored lines, and tab expansion.
//
// The image carries no index of its lines; a line is found by stepping over
// the ones before it. The walk never leaves the document, even when the line
// count or a length byte claims more than the image holds.
#include "platform.h"
#include "viewer.h"

uint8_t* expand_buffer() { return platform::command_tail_area(); }

// Each step goes by the line's length as line_length gives it, so the walk
// stops at the document's end however many lines the count claims.
const uint8_t* line_address(uint16_t index) {
    const uint8_t* line = platform::document_lines();
    if (index > state.line_count) index = state.line_count;
    for (uint16_t i = 0; i < index; ++i) {
        StoredLine stored = line_length(line);
        line = stored.text + stored.length;
    }
    return line;
}

// A length byte that claims more than the document holds is cut at its end.
// The room left is measured at the width of an address: a 16-bit count
// would wrap in a document of more than 64 KB and cut its lines short.
StoredLine line_length(const uint8_t* line) {
    const uint8_t* end = platform::document_end();
    if (line >= end) return StoredLine{0, end};
    const uint8_t* text = line + 1;
    int length = *line;
    if (length > end - text) length = static_cast<int>(end - text);
    return StoredLine{static_cast<uint16_t>(length), text};
}

ExpandedLine expand_tabs(const uint8_t* text, uint16_t length) {
    uint8_t* out = expand_buffer();
    uint16_t count = 0;
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t byte = text[i];
        if (byte == keys::tab) {
            // A line wider than the buffer is cut at its 128th column.
            for (int blank = 0; blank < tab_cells && count < expand_buffer_size; ++blank) out[count++] = ' ';
        } else if (count < expand_buffer_size) {
            out[count++] = byte;
        }
    }
    return ExpandedLine{count, text + length};
}
