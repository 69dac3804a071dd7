// platform/platform.h over a POSIX terminal.
//
// Until the viewer first touches the screen, the terminal stays as it was
// and standard output goes to it as plain text: a bad switch's usage banner
// and the hard copy's prompt then stay readable above the shell's prompt,
// as on DOS. The first store into video memory or BIOS write brings up the
// alternate screen, and from then on the terminal shows the model's cells,
// brought up to date whenever the viewer waits for input.
#include "reading.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <string>

#include "cp437.h"
#include "data_block.h"
#include "dos_files.h"
#include "input_decoder.h"
#include "pc.h"
#include "pc_forwards.h"
#include "pc_model.h"
#include "platform.h"
#include "renderer.h"
#include "terminal.h"
#include "viewer.h"

namespace term {

namespace {

constexpr int escape_wait_ms = 50;        // a lone Esc is the Esc key after this long
constexpr uint8_t ctrl_c = 0x03;
constexpr uint8_t bell = 0x07;

struct Machine {
    sim::PcModel* pc = nullptr;
    const uint8_t* document_begin = nullptr;
    const uint8_t* document_end = nullptr;
    ScreenRenderer renderer;
    KeyDecoder decoder;
    MouseCounters mouse;
    std::deque<InputEvent> input;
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

Machine machine;

sim::PcModel& pc_model() { return *machine.pc; }

// ---- Output ------------------------------------------------------------------------

void write_pending() {
    if (machine.output.empty()) return;
    write_terminal(machine.output);
    machine.output.clear();
}

ScreenImage screen_image() {
    sim::PcModel& model = pc_model();
    uint32_t start = uint32_t{model.screen_segment()} * 16 - sim::PcModel::video_base;
    sim::Cursor cursor = model.cursor();
    bool visible = !(cursor.start_line & pc::hidden_cursor_bit) && cursor.row < screen_rows &&
                   cursor.column < screen_columns;
    return ScreenImage{model.video_memory() + start, cursor.row, cursor.column, visible,
                       static_cast<uint8_t>(model.border_colour().value_or(0) & 0x0F)};
}

// Brings the terminal up to date: called whenever the viewer waits. A
// window shrunk below 80x25 shows one notice instead of a garbled page;
// the reading goes on behind it, and the page comes back once it fits.
void flush() {
    if (machine.screen_mode) {
        if (take_repaint_request()) {
            machine.renderer.invalidate();
            WindowSize size = window_size();
            machine.window_too_small = !screen_fits(size);
            if (machine.window_too_small)
                machine.renderer.show_notice(too_small_notice(machine.program, size), machine.output);
        }
        if (!machine.window_too_small) machine.renderer.render(screen_image(), machine.output);
    }
    write_pending();
}

void enter_screen_mode() {
    if (machine.screen_mode) return;
    write_pending();
    enter_screen();
    machine.renderer.invalidate();
    machine.screen_mode = true;
}

// Before the screen is up, console text goes to the terminal as it is
// written: CR, LF and backspace move, TAB to the next multiple of eight;
// every other byte shows as its glyph.
void plain_text(uint8_t byte) {
    switch (byte) {
    case '\r':
        machine.output += '\r';
        machine.line_column = 0;
        return;
    case '\n':
        // Raw mode sends a line feed as it is: one row down, same column.
        machine.output += '\n';
        return;
    case 0x08:
        if (machine.line_column > 0) {
            machine.output += '\b';
            --machine.line_column;
        }
        return;
    case '\t':
        do {
            machine.output += ' ';
            ++machine.line_column;
        } while (machine.line_column % 8 != 0);
        return;
    case bell:
        return;
    default:
        machine.output += cp437_glyph(byte, machine.glyphs);
        ++machine.line_column;
    }
}

// The console's bell rings on the terminal; the model only counts it.
void ring_bells(uint32_t before) {
    for (uint32_t bells = pc_model().bells(); before < bells; ++before) machine.output += '\a';
}

void console_output(const uint8_t* bytes, uint16_t count) {
    uint32_t bells = pc_model().bells();
    pc_model().write_handle(pc::standard_output_handle, bytes, count);
    if (!machine.screen_mode)
        for (uint16_t i = 0; i < count; ++i) plain_text(bytes[i]);
    ring_bells(bells);
}

void note_failure(const std::string& name, int error) {
    machine.failed_name = name;
    machine.failure_error = error;
}

// A write that falls short leaves its reason in errno.
platform::WriteResult write_fd(int fd, const void* bytes, uint16_t count) {
    const char* at = static_cast<const char*>(bytes);
    uint16_t written = 0;
    while (written < count) {
        ssize_t n = write(fd, at + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        // DOS reports a full disk as a short write and anything else as a
        // failure; a write that moved nothing at all is a failure here.
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return platform::WriteResult{written, written == 0};
        }
        written = static_cast<uint16_t>(written + n);
    }
    return platform::WriteResult{written, false};
}

// The same for `fd` opened as `name`, noting a write that fell short.
platform::WriteResult write_noted(int fd, const std::string& name, const void* bytes, uint16_t count) {
    platform::WriteResult result = write_fd(fd, bytes, count);
    if (result.written != count) note_failure(name, errno);
    return result;
}

// The printer, opened on its first write. A FIFO without a reader would
// block the open until one came; without waiting, it fails at once, and the
// writes then wait for the reader as writes to a printer do.
int open_printer() {
    int fd = open(printer_path(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        note_failure(printer_path(), errno);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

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

// ---- Input -----------------------------------------------------------------------------

[[noreturn]] void terminal_gone() { end_by_signal(SIGHUP); }

// Ctrl-C as DOS's break: the program ends at once. DOS leaves its screen as
// it stands; a terminal must not be left raw, so it is restored first.
[[noreturn]] void break_program() {
    write_pending();
    end_by_signal(SIGINT);
}

// Reads what the terminal has, waiting up to `timeout_ms`; an escape
// sequence begun is waited for a moment longer, and a lone Esc is the key.
void read_input(int timeout_ms) {
    uint8_t buffer[512];
    int count = read_terminal(buffer, sizeof buffer, timeout_ms);
    if (count < 0) terminal_gone();
    machine.decoder.feed(buffer, static_cast<size_t>(count), machine.input);
    while (machine.decoder.waiting_for_more()) {
        count = read_terminal(buffer, sizeof buffer, escape_wait_ms);
        if (count < 0) terminal_gone();
        if (count == 0) {
            machine.decoder.expire(machine.input);
        } else {
            machine.decoder.feed(buffer, static_cast<size_t>(count), machine.input);
        }
    }
}

bool key_at_front() { return !machine.input.empty() && machine.input.front().kind == InputEvent::Kind::key; }

bool break_at_front() {
    const InputEvent& event = machine.input.front();
    return event.key == ctrl_c && !event.scan_code;
}

int64_t now_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Mouse reports that came before the next key go into the driver's
// counters. Presses and releases that came together count together, as a
// driver counts between two queries; motion stops the batch, so that each
// wheel notch is read on its own and gives its own line.
void take_mouse_reports(bool stop_at_motion) {
    while (!machine.input.empty() && machine.input.front().kind == InputEvent::Kind::mouse) {
        bool moved = machine.mouse.apply(machine.input.front().mouse, now_ms());
        machine.input.pop_front();
        if (moved && stop_at_motion) return;
    }
}

uint8_t next_key(bool break_check) {
    for (;;) {
        // Again after every wake: a resize or a return from suspension
        // ends the wait without a key and wants its repaint now.
        flush();
        take_mouse_reports(false);
        if (key_at_front()) break;
        read_input(-1);
    }
    if (break_check && break_at_front()) break_program();
    uint8_t key = machine.input.front().key;
    machine.input.pop_front();
    return key;
}

// ---- Files ---------------------------------------------------------------------------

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

bool is_write_error_message(const void* bytes) { return bytes == state.write_error_text; }

// The viewer's failed-write ending, for writes that it does not look at:
// the pages and prompts that /s and /p send to a redirected standard output.
// Without it the reading would go on with its pages lost; it ends as the
// viewer ends after a failed line write, with the same message and code.
[[noreturn]] void end_by_failed_output() {
    machine.write_error_ended = true;
    for (char byte : state.write_error_text) platform::character_output(static_cast<uint8_t>(byte));
    platform::end_program(0);
}

}  // namespace

const char* printer_path() {
    const char* path = getenv("ELM_PRINTER");
    return path != nullptr && *path != '\0' ? path : "PRN";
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
    state.line_count = document.line_count;
    state.stored_name[stored_name_day_offset] = static_cast<char>('0' + document.day / 10);
    state.stored_name[stored_name_day_offset + 1] = static_cast<char>('0' + document.day % 10);

    enter_raw_mode();
    viewer_main();
}

}  // namespace term

// What the terminal does around the forwards to the model: its screen comes
// up before the first write to the model's, and the model's run, which has
// no call limit here, never ends but through end_program.
namespace sim {
PcModel& forwarded_model() { return term::pc_model(); }
void before_screen_write() { term::enter_screen_mode(); }
void after_model_call() {}
}  // namespace sim

// ---- The seam ------------------------------------------------------------------------------

namespace platform {

using term::machine;
using term::pc_model;

void character_output(uint8_t character) {
    // Function 02h is the console's whatever standard output is: the echo
    // and the bell show on the screen.
    uint32_t bells = pc_model().bells();
    pc_model().character_output(character);
    if (!machine.screen_mode) term::plain_text(character);
    term::ring_bells(bells);
}

bool key_waiting() {
    term::set_mouse_reporting(machine.mouse_installed);
    term::flush();
    // With nothing queued the wait can sleep in the terminal, unless the
    // driver's counters still hold presses or motion that the viewer has
    // not read (it reads them right after this answer), and only until a
    // left press still down becomes a held button.
    if (machine.input.empty())
        term::read_input(machine.mouse.pending() ? 0 : static_cast<int>(machine.mouse.until_held(term::now_ms())));
    term::take_mouse_reports(true);
    machine.mouse.settle_held(term::now_ms());
    if (!term::key_at_front()) return false;
    if (term::break_at_front()) term::break_program();
    return true;
}

uint8_t raw_key_input() {
    term::set_mouse_reporting(machine.mouse_installed);
    return term::next_key(false);
}

uint8_t key_input() {
    // Only the typed prompts read here. The mouse has no part in them, and
    // while reporting is off the terminal's own selection works.
    term::set_mouse_reporting(false);
    return term::next_key(true);
}

CreateResult create_file(const char* name) {
    if (int refusal = sim::create_refusal(name); refusal != 0) {
        term::note_failure(name, refusal);
        return CreateResult{pc::error_access_denied, true};
    }
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        term::note_failure(name, errno);
        return CreateResult{pc::error_access_denied, true};
    }
    // The handles below the first free one mean the standard devices to the
    // viewer.
    int handle = fd;
    if (fd < pc::first_free_handle) {
        handle = fcntl(fd, F_DUPFD_CLOEXEC, pc::first_free_handle);
        int reason = errno;
        close(fd);
        if (handle < 0) {
            term::note_failure(name, reason);
            return CreateResult{pc::error_too_many_open_files, true};
        }
    }
    if (handle > 0xFFFF) {
        close(handle);
        term::note_failure(name, EMFILE);
        return CreateResult{pc::error_too_many_open_files, true};
    }
    machine.open_files[handle] = name;
    return CreateResult{static_cast<uint16_t>(handle), false};
}

void close_file(uint16_t handle) {
    if (machine.open_files.erase(handle) != 0) close(handle);
}

WriteResult write_handle(uint16_t handle, const void* bytes, uint16_t count) {
    if (handle == pc::standard_output_handle) {
        bool message = term::is_write_error_message(bytes);
        if (message) machine.write_error_ended = true;
        if (pc_model().config().stdout_is_console) {
            term::console_output(static_cast<const uint8_t*>(bytes), count);
            return WriteResult{count, false};
        }
        // Redirected, the message goes where DOS sends it and shows on the
        // terminal as well, where the reader looks.
        if (message)
            for (uint16_t i = 0; i < count; ++i) character_output(static_cast<const uint8_t*>(bytes)[i]);
        // The message's own failure is not the one it tells of.
        if (message) return term::write_fd(1, bytes, count);
        WriteResult result = term::write_noted(1, "standard output", bytes, count);
        if (state.direct_video == 0 && result.written != count) term::end_by_failed_output();
        return result;
    }
    if (handle == pc::standard_printer_handle) {
        if (machine.printer_fd < 0) machine.printer_fd = term::open_printer();
        if (machine.printer_fd < 0) return WriteResult{0, true};
        return term::write_noted(machine.printer_fd, term::printer_path(), bytes, count);
    }
    auto file = machine.open_files.find(handle);
    if (file == machine.open_files.end()) return WriteResult{0, true};
    return term::write_noted(handle, file->second, bytes, count);
}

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

bool mouse_reset() {
    // The terminal's mouse reports stand in for a driver, which is taken to
    // be there: a terminal without them simply sends none.
    machine.mouse_installed = true;
    term::set_mouse_reporting(true);
    return true;
}

ButtonPress mouse_button_press(uint16_t button) { return machine.mouse.button_press(button); }

int16_t mouse_vertical_motion() { return machine.mouse.vertical_motion(); }

}  // namespace platform
