// The start of one reading and its end.
#include "reading.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "data_block_init.h"
#include "machine.h"
#include "platform.h"
#include "terminal.h"
#include "viewer.h"

namespace term {

Machine machine;

namespace {

// Opens /dev/null on whichever of descriptors 0 to 2 is closed, so that no
// file the reading opens later takes one of them and receives what was
// meant for the screen or standard output.
void fill_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

}  // namespace

// The screen's characters as lines of text, for the main screen once the
// alternate one is gone: blank rows at the top are left out, and trailing
// blanks. A row filled to its last column ran on into the next, as the
// console wrote it, and the terminal wraps it the same way.
std::string screen_as_text(const ScreenImage& image) {
    std::string text;
    int blank_rows = 0;
    bool ran_on = false;
    for (int row = 0; row < screen_rows; ++row) {
        std::string line;
        size_t used = 0;
        int used_cells = 0;
        for (int column = 0; column < screen_columns; ++column) {
            uint8_t character = image.cells[(row * screen_columns + column) * 2];
            line += cp437_glyph(character, machine.glyphs);
            if (character != 0x00 && character != 0x20 && character != 0xFF) {
                used = line.size();
                used_cells = column + 1;
            }
        }
        line.resize(used);
        if (line.empty()) {
            if (ran_on) text += '\n';
            ran_on = false;
            if (!text.empty()) ++blank_rows;
            continue;
        }
        text.append(static_cast<size_t>(blank_rows), '\n');
        blank_rows = 0;
        text += line;
        ran_on = used_cells == screen_columns;
        if (!ran_on) text += '\n';
    }
    if (ran_on) text += '\n';
    return text;
}

[[noreturn]] void run_reading(int argc, char** argv, const EmbeddedDocument& document) {
    const char* program = strrchr(argv[0], '/') ? strrchr(argv[0], '/') + 1 : argv[0];
    machine.program = program;
    fill_standard_descriptors();
    std::string problem;
    if (!open_terminal(problem)) {
        fprintf(stderr, "%s: %s\n", program, problem.c_str());
        exit(1);
    }

    // The PC as the viewer finds it: a VGA in 80x25 colour text, standard
    // output on the console unless it is redirected. The run has no end to
    // its calls; the model's limit guards tests, not readers.
    sim::PcConfig config;
    config.adapter = sim::Adapter::vga_colour;
    config.stdout_is_console = standard_output_is_terminal();
    config.call_limit = UINT64_MAX;
    static sim::PcModel model(config);
    machine.pc = &model;
    machine.glyphs = locale_is_utf8() ? GlyphSet::utf8 : GlyphSet::ascii;
    machine.renderer = ScreenRenderer(terminal_erases_in_colour(), machine.glyphs);
    machine.document_begin = document.bytes;
    machine.document_end = document.bytes + document.size;

    // The command tail, as DOS forms it: the blank behind the program name,
    // then the arguments with a blank between each two.
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        tail += ' ';
        tail += argv[i];
    }
    model.set_command_tail(tail);

    // What the DOS image builder writes into each deliverable's data block.
    stamp_document(state, document.line_count, document.day);

    enter_raw_mode();
    viewer_main();
}

}  // namespace term

namespace platform {

using term::machine;
using term::pc_model;

void end_program(uint8_t exit_code) {
    pc_model().terminate(exit_code);
    if (machine.screen_mode) {
        // Whatever the viewer left on the screen (a clearing exit leaves
        // nothing) stays readable on the main screen, as DOS leaves it
        // above its prompt.
        std::string text = term::screen_as_text(term::screen_image());
        term::restore_terminal();
        term::write_terminal(text);
    } else {
        term::write_pending();
        if (machine.line_column != 0) term::write_terminal("\r\n", 2);
        term::restore_terminal();
    }
    if (machine.printer_fd >= 0) close(machine.printer_fd);
    for (const auto& file : machine.open_files) close(file.first);
    // Below the restored screen, the reason the message did not give.
    if (machine.write_error_ended && machine.failure_error != 0)
        fprintf(stderr, "%s: %s: %s\n", machine.program, machine.failed_name.c_str(), strerror(machine.failure_error));
    exit(exit_code);
}

const uint8_t* document_lines() { return machine.document_begin; }

const uint8_t* document_end() { return machine.document_end; }

}  // namespace platform
