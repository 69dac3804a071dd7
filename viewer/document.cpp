// The embedded document: a walk over its stored lines, and tab expansion.
//
// The image carries no index of its lines; a line is found by stepping over
// the ones before it. The walk never leaves the document, even when the line
// count or a length byte claims more than the image holds.
#include "platform.h"
#include "viewer.h"

namespace {

// The next line's length byte, never past the document's end.
const uint8_t* step_over(const uint8_t* line, const uint8_t* end) {
    uint16_t room = static_cast<uint16_t>(end - line);
    if (room == 0) return line;
    uint16_t length = *line;
    return length + 1u >= room ? end : line + length + 1;
}

}  // namespace

uint8_t* expand_buffer() { return platform::command_tail_area(); }

const uint8_t* line_address(uint16_t index) {
    const uint8_t* line = platform::document_lines();
    const uint8_t* end = platform::document_end();
    if (index > state.line_count) index = state.line_count;
    for (uint16_t i = 0; i < index && line != end; ++i) line = step_over(line, end);
    return line;
}

LineText line_length(const uint8_t* line) {
    const uint8_t* end = platform::document_end();
    if (line >= end) return LineText{0, end};
    uint16_t length = *line;
    uint16_t room = static_cast<uint16_t>(end - line - 1);
    return LineText{length < room ? length : room, line + 1};
}

ExpandedLine expand_tabs(const uint8_t* text, uint16_t length) {
    uint8_t* out = expand_buffer();
    uint16_t count = 0;
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t byte = text[i];
        if (byte == '\t') {
            // A line wider than the buffer is cut at its 128th column.
            for (int blank = 0; blank < 8 && count < expand_buffer_size; ++blank) out[count++] = ' ';
        } else if (count < expand_buffer_size) {
            out[count++] = byte;
        }
    }
    return ExpandedLine{count, text + length};
}
