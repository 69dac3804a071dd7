// A model of the PC as the viewer sees it, answering at the level of the BIOS,
// DOS and mouse driver services and of the display adapter ports.
//
// Three callers drive the same model: the sim seam (platform/sim/seam.cpp)
// for the host tests, the x86 emulator harness that runs a real ELMnn.EXE and
// turns its INT 10h/11h/21h/33h and IN/OUT into these methods, and the
// terminal platform, which renders the model's video memory and cursor. The
// model therefore knows nothing of the viewer: plain C++ and the standard
// library only.
//
// How a caller ends a run: every service method counts as one call. After any
// call the caller looks at outcome(); once it is no longer Outcome::running
// (the program exited, asked for input that the script does not hold, or ran
// past the call limit) the caller stops the program right there. The value
// that the method returned in that case is a harmless placeholder.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mouse_counters.h"
#include "pc.h"

namespace sim {

// The display adapter that a run sees.
enum class Adapter {
    vga_colour,      // answers the EGA request with display state 0; B800h
    ega_monochrome,  // answers with display state 1; B000h
    mda,             // no EGA answer; equipment bits 4-5 = 11b; B000h
    cga,             // no EGA answer; equipment bits 4-5 = 10b; B800h
};

bool is_monochrome(Adapter adapter);
const char* adapter_name(Adapter adapter);

enum class Outcome {
    running,
    exited,        // the program ended through DOS function 4Ch
    out_of_input,  // the program asked for input after the script was used up
    runaway,       // more service calls than the limit allows
};

const char* outcome_name(Outcome outcome);

// One button's part of an input batch: `count` presses are added to the
// driver's counter, and the button reads as held down (or released) from then
// on.
struct MousePress {
    uint8_t button = 0;  // 0 left, 1 right
    uint16_t count = 1;
    bool held = false;
};

// What the reader does next: key bytes (an extended key is 00h and its scan
// code), mouse presses and vertical motion (mickeys, positive downward).
struct InputBatch {
    std::string keys;
    std::vector<MousePress> presses;
    int16_t motion = 0;
};

// How the CRT status port answers bit 3 (vertical retrace).
struct RetraceScript {
    enum class Mode { always, never, pattern };
    Mode mode = Mode::always;
    std::vector<bool> pattern;  // Mode::pattern: read k shows pattern[k % size]
};

// Failure injection for the writes to created files or to the printer.
struct WriteFaults {
    uint32_t fail_write = 0;  // the k-th write (1-based) fails with nothing written; 0: none
    std::optional<uint32_t> capacity;  // bytes accepted in all; then short writes, no failure
};

// The two bytes of an EGA information reply: display state, memory size.
struct EgaAnswer {
    uint8_t display_state;
    uint8_t memory_size;
};

struct CursorShape {
    uint8_t start_line;
    uint8_t end_line;
};

struct Cursor {
    uint8_t row;
    uint8_t column;
    uint8_t start_line;
    uint8_t end_line;
};

struct Cell {
    uint8_t character;
    uint8_t attribute;
    bool operator==(const Cell&) const = default;
};

struct CreateReply {
    uint16_t handle;
    bool failed;
};

struct WriteReply {
    uint16_t written;
    bool failed;
};

// A byte area whose last byte lies right before a page that may not be
// touched: a read or write past its end faults at once in every build, with
// or without the address sanitizer. The PSP and the host runner's document
// live in one each.
class GuardedBytes {
public:
    explicit GuardedBytes(size_t size);
    ~GuardedBytes();
    GuardedBytes(GuardedBytes&& other) noexcept;
    GuardedBytes& operator=(GuardedBytes&& other) noexcept;
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void* mapping_ = nullptr;
    size_t mapping_size_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Everything that differs from one run to the next, fixed before it starts.
struct PcConfig {
    Adapter adapter = Adapter::vga_colour;
    // Answers other than the adapter's usual ones, for the rarer replies that
    // the viewer must read the same way: the EGA information reply (the bytes
    // as sent, 00h and 10h, stand for no EGA service) and bits 4-5 of the
    // equipment word (0 to 3). Video memory and the BIOS still follow
    // `adapter`.
    std::optional<EgaAnswer> ega_answer;
    std::optional<uint8_t> equipment_video_mode;
    bool mouse_installed = false;
    // The cursor as the program finds it; no value: 06h/07h on colour,
    // 0Bh/0Ch on monochrome.
    std::optional<CursorShape> cursor_shape;
    uint8_t cursor_row = 0;
    uint8_t cursor_column = 0;
    bool stdout_is_console = true;
    RetraceScript retrace;
    // Created files live here; empty: every create fails.
    std::filesystem::path scratch_directory;
    bool create_fails = false;
    WriteFaults file_faults;
    WriteFaults printer_faults;
    std::vector<InputBatch> input;
    uint64_t call_limit = 20'000'000;
};

class PcModel {
public:
    // Physical addresses 0B0000h..0BFFFFh: segment B000h reaches the first
    // 32 KB and B800h the second.
    static constexpr uint32_t video_base = 0xB0000;
    static constexpr size_t video_size = 0x10000;
    static constexpr size_t psp_size = 256;
    static constexpr uint16_t command_tail_offset = 0x80;

    explicit PcModel(PcConfig config = {});
    PcModel(const PcModel&) = delete;
    PcModel& operator=(const PcModel&) = delete;
    PcModel(PcModel&&) noexcept;
    PcModel& operator=(PcModel&&) noexcept;
    ~PcModel();

    const PcConfig& config() const { return config_; }

    // ---- Video memory (4096-aligned, for uc_mem_map_ptr) -------------------
    uint8_t* video_memory() { return video_; }
    const uint8_t* video_memory() const { return video_; }
    static constexpr size_t video_memory_size() { return video_size; }
    // The segment of display page 0 (B800h colour, B000h monochrome).
    uint16_t screen_segment() const;
    // Byte access by segment and offset; outside 0B0000h..0BFFFFh writes are
    // ignored and reads give 0. These are memory, not service calls.
    void store_byte(uint16_t segment, uint16_t offset, uint8_t value);
    uint8_t read_byte(uint16_t segment, uint16_t offset) const;

    // ---- Video BIOS (INT 10h), page 0 ---------------------------------------
    void set_cursor_shape(uint8_t start_line, uint8_t end_line);           // 01h
    void set_cursor_position(uint8_t row, uint8_t column);                 // 02h
    Cursor read_cursor();                                                  // 03h
    void clear_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right,
                      uint8_t attribute);                                  // 06h, AL=0
    void write_char_and_attribute(uint8_t character, uint8_t attribute);   // 09h, CX=1
    void write_char(uint8_t character);                                    // 0Ah, CX=1
    void set_border_colour(uint8_t colour);                                // 0Bh, BH=0
    // 12h/BL=10h: BH and BL as sent, given back as the adapter answers
    // (unchanged when there is no EGA service).
    void ega_information(uint8_t& bh, uint8_t& bl);
    uint16_t equipment_word();                                             // INT 11h

    // ---- Ports ----------------------------------------------------------------
    uint8_t port_in(uint16_t port);                // 3DAh scripted; others FFh
    void port_out(uint16_t port, uint8_t value);   // 3D8h recorded; others ignored

    // ---- DOS (INT 21h) ----------------------------------------------------------
    // 02h always reaches the console, even when standard output is
    // redirected: it is the echo and the bell, and the viewer relies on both
    // showing on the screen. The bell is counted in every case.
    void character_output(uint8_t character);                              // 02h
    bool input_status();                                                   // 0Bh: true = FFh
    uint8_t raw_key_input();                                               // 07h
    uint8_t key_input();                                                   // 08h
    CreateReply create_file(const std::string& name);                      // 3Ch, CX=0
    WriteReply write_handle(uint16_t handle, const uint8_t* bytes, uint16_t count);  // 40h
    void close_file(uint16_t handle);                                      // 3Eh
    void terminate(uint8_t exit_code);                                     // 4Ch

    // ---- Mouse driver (INT 33h) ---------------------------------------------
    uint16_t mouse_reset();                                     // 00h: FFFFh when installed
    ButtonReply mouse_button_press(uint16_t button);           // 05h
    int16_t mouse_vertical_motion();                            // 0Bh (DX)
    // Calls of one driver function (00h, 05h, 0Bh), installed or not.
    uint32_t mouse_calls(uint8_t function) const;

    // ---- Program segment prefix -------------------------------------------
    // Exactly 256 bytes, the last of them right before a guard page, so that
    // a write past the command tail's 128 bytes faults at once.
    uint8_t* psp() { return psp_.data(); }
    const uint8_t* psp() const { return psp_.data(); }
    uint8_t* command_tail_area() { return psp_.data() + command_tail_offset; }
    // The text after the program name, e.g. " /s" (at most 126 bytes).
    void set_command_tail(const std::string& text);

    // ---- Set-up besides the config --------------------------------------------
    // A file already in the scratch directory; read-only is the DOS attribute,
    // kept in the permission bits.
    void add_file(const std::string& name, const std::string& contents, bool read_only = false);
    void push_keys(const std::string& bytes);

    // ---- What a run left -------------------------------------------------------
    Outcome outcome() const { return outcome_; }
    bool finished() const { return outcome_ != Outcome::running; }
    uint8_t exit_code() const { return exit_code_; }

    Cell cell(uint8_t row, uint8_t column) const;  // on the screen segment
    Cell cell(uint16_t segment, uint8_t row, uint8_t column) const;
    // The 80 characters of a row, every byte as it stands.
    std::string row_text(uint8_t row) const;
    std::string row_text(uint16_t segment, uint8_t row) const;
    Cursor cursor() const;
    bool cursor_hidden() const { return (cursor_start_ & pc::hidden_cursor_bit) != 0; }

    std::optional<uint8_t> border_colour() const { return border_; }
    uint32_t border_sets() const { return border_sets_; }
    const std::vector<uint8_t>& mode_writes() const { return mode_writes_; }
    uint32_t crt_status_reads() const { return crt_reads_; }
    uint32_t bells() const { return bells_; }
    const std::string& stdout_bytes() const { return stdout_; }
    const std::string& printer_bytes() const { return printer_; }
    // The file's bytes in the scratch directory, when it exists.
    std::optional<std::string> file_contents(const std::string& name) const;
    std::map<std::string, std::string> all_files() const;
    // Handles created and not closed.
    size_t open_files() const { return handles_.size(); }
    // Key bytes still queued and batches not yet applied.
    size_t keys_left() const { return keys_.size(); }
    size_t batches_left() const { return config_.input.size() - next_batch_; }

private:
    struct VideoMemory;
    bool count_call();
    void console_byte(uint8_t character);
    void scroll_up();
    uint8_t* screen_cell(uint8_t row, uint8_t column);
    bool mouse_pending() const;
    bool apply_next_batch();
    bool fetch_key_byte(uint8_t& byte);
    WriteReply write_file(uint16_t handle, const uint8_t* bytes, uint16_t count);
    static uint16_t faulty_write(WriteFaults& faults, uint32_t& writes, uint64_t& written,
                                 uint16_t count, bool& failed);
    std::filesystem::path file_path(const std::string& name) const;

    PcConfig config_;
    std::unique_ptr<VideoMemory> video_store_;
    uint8_t* video_ = nullptr;
    GuardedBytes psp_;

    uint8_t cursor_row_ = 0, cursor_column_ = 0, cursor_start_ = 0, cursor_end_ = 0;
    std::optional<uint8_t> border_;
    uint32_t border_sets_ = 0;
    std::vector<uint8_t> mode_writes_;
    uint32_t crt_reads_ = 0;
    uint32_t bells_ = 0;
    std::string stdout_, printer_;

    std::deque<uint8_t> keys_;
    size_t next_batch_ = 0;
    MouseDriverCounters mouse_;
    std::map<uint8_t, uint32_t> mouse_calls_;

    std::map<uint16_t, std::string> handles_;  // handle -> file name
    uint16_t next_handle_ = pc::first_free_handle;
    uint32_t file_writes_ = 0, printer_writes_ = 0;
    uint64_t file_written_ = 0, printer_written_ = 0;

    Outcome outcome_ = Outcome::running;
    uint8_t exit_code_ = 0;
    uint64_t calls_ = 0;
};

}  // namespace sim
