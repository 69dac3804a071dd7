// The terminal implementation of platform/platform.h, and the start of one
// reading: the PC model holds video memory, the cursor and the console; the
// renderer shows them on the terminal; the decoders stand in for the
// keyboard and the mouse driver; files, the printer and the command line
// are the host's.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace term {

struct EmbeddedDocument {
    int day;                // of April; its digits go into the stored name
    uint16_t line_count;
    const uint8_t* bytes;   // the stored lines back to back
    size_t size;
};

// Checks the terminal, sets the data block up as the DOS image builder does
// (line count, the day in the stored name), forms the command tail from the
// arguments, and runs the viewer. Never returns: exit code 0 on every end of
// the viewer, 1 when there is no terminal fit to show the reading.
[[noreturn]] void run_reading(int argc, char** argv, const EmbeddedDocument& document);

// Where the printer's bytes go: ELM_PRINTER, or PRN in the current directory.
const char* printer_path();

}  // namespace term
