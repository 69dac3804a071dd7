// The terminal platform's state and the parts of it that its files share.
//
// Until the viewer first touches the screen, the terminal stays as it was
// and standard output goes to it as plain text: a bad switch's usage banner
// and the hard copy's prompt then stay readable above the shell's prompt,
// as on DOS. The first store into video memory or BIOS write brings up the
// alternate screen, and from then on the terminal shows the model's cells,
// brought up to date whenever the viewer waits for input.
//
// console.cpp writes to the terminal and keeps the console before the
// screen; keyboard.cpp reads the terminal into keys and the mouse driver's
// counters; files.cpp keeps the created files, the printer and redirected
// standard output; reading.cpp starts the reading and ends it.
#pragma once

#include <stdint.h>

#include <deque>
#include <map>
#include <string>

#include "cp437.h"
#include "input_decoder.h"
#include "pc_model.h"
#include "renderer.h"

namespace term {

// Everything the terminal platform keeps for one reading; reading.cpp
// defines the one instance.
struct Machine {
    sim::PcModel* pc = nullptr;    // video memory, the cursor and the console
    const uint8_t* document_begin = nullptr;  // the embedded document's lines
    const uint8_t* document_end = nullptr;
    ScreenRenderer renderer;       // the model's screen as terminal output
    KeyDecoder decoder;            // the terminal's bytes as keys and mouse reports
    MouseCounters mouse;           // the reports as the driver's counters
    std::deque<InputEvent> input;  // decoded and not yet taken
    std::string output;            // for the terminal, written at the next flush
    bool screen_mode = false;      // the alternate screen shows the model
    int line_column = 0;           // before it: the column of the plain text written
    bool mouse_installed = false;  // the viewer reset the "driver"
    int printer_fd = -1;
    std::map<int, std::string> open_files;  // descriptor and the name it was created under
    const char* program = "";      // the name it was started by, for the notice and a failure's line
    GlyphSet glyphs = GlyphSet::utf8;
    bool window_too_small = false; // the terminal shows the notice, not the screen
    // The last write or create that did not do all it was asked, and why:
    // the viewer's "DOS Write Error." names no file and no reason.
    std::string failed_name;
    int failure_error = 0;
    bool write_error_ended = false;  // the viewer's message went out
};

extern Machine machine;

inline sim::PcModel& pc_model() { return *machine.pc; }

// ---- console.cpp ---------------------------------------------------------------

// Writes what waits for the terminal.
void write_pending();

// The model's screen segment and cursor as the renderer reads them.
ScreenImage screen_image();

// Brings the terminal up to date: called whenever the viewer waits.
void flush();

// Standard output written to the console: the model's screen takes it, and
// before the screen is up the terminal shows it as plain text.
void console_output(const uint8_t* bytes, uint16_t count);

// ---- reading.cpp -----------------------------------------------------------------

// The screen's characters as lines of text, for the main screen once the
// alternate one is gone.
std::string screen_as_text(const ScreenImage& image);

}  // namespace term
