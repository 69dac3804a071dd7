// Placeholder: the page jump is not built yet.
#include "viewer.h"

bool read_field(uint8_t*) { return true; }
uint16_t jump_to_page(uint8_t) { return state.top_line; }
void show_page_prompt() {}
uint16_t page_field_to_top() { return state.top_line; }
uint16_t page_to_top_line(uint16_t) { return state.top_line; }
