// Placeholder: find is not built yet.
#include "viewer.h"

void start_marker_search(uint8_t) {}
uint16_t search_document() { return state.top_line; }
void lowercase_pattern() {}
void match_display_column() {}
uint16_t row_offset() { return static_cast<uint16_t>(state.match_row * bytes_per_row); }
void paint_match() {}
