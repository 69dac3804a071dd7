// Placeholder: the copies are not built yet.
#include "viewer.h"

void write_document(uint16_t) {}
KeyCode clone_to_disk() { return 0; }
KeyCode print_document() { return 0; }
