/*
 * Answers BIOS, DOS, mouse and port requests from state held in memory, plus real files in a
 * scratch directory. Service methods pass through count_call, which refuses work once the run has
 * ended or the limit is passed; direct access to video memory and the PSP is not counted. Screen
 * output ends up in one 64 KB video array, reached by segment and offset or through screen_cell.
 * Input comes from the configured batches, which are applied only when the program asks for input
 * and has used up what it already has. Writes to files and to the printer share one fault
 * injector, each with its own counters.
 */
#include "pc_model.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "dos_files.h"
#include "pc.h"

namespace sim {

namespace {

// Rows and columns are counted from 0, so the last cell is row 24, column 79. At two bytes a cell
// a row takes 160 bytes, the figure used in the address sums below.
constexpr uint8_t rows = 25;
constexpr uint8_t columns = 80;

// What the screen holds before the program starts: something that is neither
// a blank nor an attribute the viewer uses, so that a cell the viewer forgot
// to clear shows up in a test.
constexpr uint8_t initial_character = 0xB1;
constexpr uint8_t initial_attribute = 0x07;

}  // namespace

// Rounds the size up to whole pages, adds one page without access and places the data so that it
// ends where that page begins. With 4096-byte pages, 256 bytes need one data page: 8192 bytes are
// mapped, the guard starts at 4096 and data_ at 3840. The start of the data is therefore
// page-aligned only when the size is a multiple of the page.
GuardedBytes::GuardedBytes(size_t size) : size_(size) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t data_pages = (size + page - 1) / page;
    mapping_size_ = (data_pages + 1) * page;
    mapping_ = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not a null pointer. Throwing from the
    // constructor also means that the destructor never runs on that value.
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    uint8_t* guard = static_cast<uint8_t*>(mapping_) + data_pages * page;
    mprotect(guard, page, PROT_NONE);
    data_ = guard - size;
}

GuardedBytes::~GuardedBytes() {
    // A moved-from object has a null mapping_ and owns nothing, so there is nothing to unmap.
    if (mapping_ != nullptr) munmap(mapping_, mapping_size_);
}

// Only ownership changes hands and the mapping stays where it is, so pointers taken from data()
// before the move still point at the same bytes.
GuardedBytes::GuardedBytes(GuardedBytes&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_size_(std::exchange(other.mapping_size_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

GuardedBytes& GuardedBytes::operator=(GuardedBytes&& other) noexcept {
    // Without this test a self-move would unmap the bytes that the object is about to keep.
    if (this != &other) {
        if (mapping_ != nullptr) munmap(mapping_, mapping_size_);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapping_size_ = std::exchange(other.mapping_size_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

struct PcModel::VideoMemory {
    // The alignment holds on the heap too, since make_unique uses the aligned form of new for such
    // a type from C++17 on.
    alignas(4096) uint8_t bytes[video_size];
};

bool is_monochrome(Adapter adapter) {
    return adapter == Adapter::ega_monochrome || adapter == Adapter::mda;
}

const char* adapter_name(Adapter adapter) {
    switch (adapter) {
    case Adapter::vga_colour: return "vga_colour";
    case Adapter::ega_monochrome: return "ega_monochrome";
    case Adapter::mda: return "mda";
    case Adapter::cga: return "cga";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new adapter lacks a name.
    return "?";
}

const char* outcome_name(Outcome outcome) {
    switch (outcome) {
    case Outcome::running: return "running";
    case Outcome::exited: return "exited";
    case Outcome::out_of_input: return "out_of_input";
    case Outcome::runaway: return "runaway";
    }
    return "?";
}

// Members are initialised in the order of their declaration: video_ takes its address from
// video_store_, which must stay declared before it.
PcModel::PcModel(PcConfig config)
    : config_(std::move(config)),
      video_store_(std::make_unique<VideoMemory>()),
      video_(video_store_->bytes),
      psp_(psp_size) {
    std::memset(psp_.data(), 0, psp_size);
    psp_.data()[0] = 0xCD;  // INT 20h, as DOS lays it at the start of every PSP
    psp_.data()[1] = 0x20;
    // Comes after the PSP is cleared, because it writes the carriage return that ends the tail.
    set_command_tail("");

    // Fills all 64 KB, both the B000h and the B800h half, so the segment that the adapter does not
    // show starts with the same pattern.
    for (size_t i = 0; i < video_size; i += 2) {
        video_[i] = initial_character;
        video_[i + 1] = initial_attribute;
    }
    CursorShape shape = config_.cursor_shape.value_or(
        is_monochrome(config_.adapter) ? CursorShape{0x0B, 0x0C} : CursorShape{0x06, 0x07});
    cursor_start_ = shape.start_line;
    cursor_end_ = shape.end_line;
    // The starting cursor is clamped to the screen, row 30 becoming 24, whereas
    // set_cursor_position later keeps any value.
    cursor_row_ = std::min<uint8_t>(config_.cursor_row, rows - 1);
    cursor_column_ = std::min<uint8_t>(config_.cursor_column, columns - 1);
}

// These are defaulted here because VideoMemory is complete only in this source file, and
// unique_ptr needs the full type to delete it. After a move video_ is still right for the new
// owner, as the heap block itself does not move.
PcModel::PcModel(PcModel&&) noexcept = default;
PcModel& PcModel::operator=(PcModel&&) noexcept = default;
PcModel::~PcModel() = default;

// ---- Bookkeeping ----------------------------------------------------------------

bool PcModel::count_call() {
    // The gate of the service methods. After the run has ended the outcome stays as it was first
    // set and calls_ no longer grows.
    if (outcome_ != Outcome::running) return false;
    // The call that exceeds the limit is itself refused: with a limit of 3, three calls do their
    // work and the fourth turns the run into a runaway.
    if (++calls_ > config_.call_limit) {
        outcome_ = Outcome::runaway;
        return false;
    }
    return true;
}

// ---- Video memory -------------------------------------------------------------------

uint16_t PcModel::screen_segment() const {
    return is_monochrome(config_.adapter) ? pc::monochrome_segment : pc::colour_segment;
}

// Works on the physical address, so different pairs can name one byte: B000h:8000h and B800h:0000h
// both give B8000h, index 8000h of the array. The 32-bit sum keeps high segments from wrapping
// round into the window.
void PcModel::store_byte(uint16_t segment, uint16_t offset, uint8_t value) {
    uint32_t address = uint32_t{segment} * 16 + offset;
    if (address >= video_base && address < video_base + video_size) video_[address - video_base] = value;
}

uint8_t PcModel::read_byte(uint16_t segment, uint16_t offset) const {
    uint32_t address = uint32_t{segment} * 16 + offset;
    if (address >= video_base && address < video_base + video_size) return video_[address - video_base];
    return 0;
}

uint8_t* PcModel::screen_cell(uint8_t row, uint8_t column) {
    // For B800h, row 1, column 2: B8000h + 160 + 4 - B0000h = 80A4h. Nothing here checks the
    // range, so each caller must first bring row and column within 25 by 80 or give up.
    uint32_t address = uint32_t{screen_segment()} * 16 + row * 160u + column * 2u - video_base;
    return video_ + address;
}

Cell PcModel::cell(uint8_t row, uint8_t column) const { return cell(screen_segment(), row, column); }

Cell PcModel::cell(uint16_t segment, uint8_t row, uint8_t column) const {
    // Goes through read_byte and not screen_cell, so a place outside video memory reads as zeros.
    uint16_t offset = static_cast<uint16_t>(row * 160u + column * 2u);
    return Cell{read_byte(segment, offset), read_byte(segment, static_cast<uint16_t>(offset + 1))};
}

std::string PcModel::row_text(uint8_t row) const { return row_text(screen_segment(), row); }

std::string PcModel::row_text(uint16_t segment, uint8_t row) const {
    std::string text;
    for (uint8_t c = 0; c < columns; ++c) text.push_back(static_cast<char>(cell(segment, row, c).character));
    return text;
}

Cursor PcModel::cursor() const { return Cursor{cursor_row_, cursor_column_, cursor_start_, cursor_end_}; }

// ---- Video BIOS --------------------------------------------------------------------------

void PcModel::set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    if (!count_call()) return;
    cursor_start_ = start_line;
    cursor_end_ = end_line;
}

void PcModel::set_cursor_position(uint8_t row, uint8_t column) {
    if (!count_call()) return;
    // The BIOS keeps whatever it is given; a place off the screen is kept
    // too, but nothing is shown there.
    cursor_row_ = row;
    cursor_column_ = column;
}

Cursor PcModel::read_cursor() {
    // The result is ignored on purpose: the call is counted, but the cursor is reported even when
    // the run is over.
    count_call();
    return cursor();
}

void PcModel::clear_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t attribute) {
    if (!count_call()) return;
    // Only the far edges are clamped. A window of 0, 0 to 255, 255 clears the whole screen, while
    // a top or left beyond the clamped edge leaves the loops with nothing to do. The cursor does
    // not move.
    bottom = std::min<uint8_t>(bottom, rows - 1);
    right = std::min<uint8_t>(right, columns - 1);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            uint8_t* p = screen_cell(static_cast<uint8_t>(r), static_cast<uint8_t>(c));
            p[0] = 0x20;
            p[1] = attribute;
        }
    }
}

void PcModel::write_char_and_attribute(uint8_t character, uint8_t attribute) {
    if (!count_call()) return;
    // An off-screen cursor shows nothing, yet the call has been counted. On screen the cursor
    // stays put; the program must move it itself.
    if (cursor_row_ >= rows || cursor_column_ >= columns) return;
    uint8_t* p = screen_cell(cursor_row_, cursor_column_);
    p[0] = character;
    p[1] = attribute;
}

void PcModel::write_char(uint8_t character) {
    if (!count_call()) return;
    if (cursor_row_ >= rows || cursor_column_ >= columns) return;
    // Leaves the attribute byte as it was, unlike write_char_and_attribute.
    screen_cell(cursor_row_, cursor_column_)[0] = character;
}

void PcModel::set_border_colour(uint8_t colour) {
    if (!count_call()) return;
    border_ = colour;
    // Counts calls and not changes: setting the same colour twice gives 2.
    ++border_sets_;
}

void PcModel::ega_information(uint8_t& bh, uint8_t& bl) {
    if (!count_call()) return;
    // A configured answer wins over the adapter's own. A refused call returns before this and
    // leaves both bytes as sent, just like an adapter with no EGA BIOS.
    if (config_.ega_answer) {
        bh = config_.ega_answer->display_state;
        bl = config_.ega_answer->memory_size;
        return;
    }
    switch (config_.adapter) {
    case Adapter::vga_colour:
        bh = pc::ega_colour_display;
        bl = 0x03;  // 256 KB
        break;
    case Adapter::ega_monochrome:
        bh = pc::ega_monochrome_display;
        bl = 0x03;
        break;
    case Adapter::mda:
    case Adapter::cga:
        break;  // no EGA BIOS: both bytes come back as sent
    }
}

uint16_t PcModel::equipment_word() {
    count_call();
    // One diskette drive, an 80x87-less PC; bits 4-5 the initial video mode.
    uint16_t word = 0x0001;
    switch (config_.adapter) {
    case Adapter::mda:
    case Adapter::ega_monochrome: word |= pc::equipment_monochrome; break;
    case Adapter::cga:
    case Adapter::vga_colour: word |= pc::equipment_colour_80; break;
    }
    if (config_.equipment_video_mode) {
        // Clears the video bits set above before putting in the configured ones; a plain OR would
        // mix the two modes. A configured 3 contributes 30h, and the mask drops higher bits.
        word = static_cast<uint16_t>((word & ~uint16_t{pc::equipment_video_bits}) |
                                     (*config_.equipment_video_mode & 0x03u) << 4);
    }
    return word;
}

// ---- Ports -----------------------------------------------------------------------------------

uint8_t PcModel::port_in(uint16_t port) {
    if (!count_call()) return 0xFF;
    if (port != pc::crt_status_port) return 0xFF;
    // Counts from 0 and advances in each mode, but only for reads of the status port that
    // count_call let through.
    uint32_t read = crt_reads_++;
    bool retrace = false;
    switch (config_.retrace.mode) {
    case RetraceScript::Mode::always: retrace = true; break;
    case RetraceScript::Mode::never: retrace = false; break;
    case RetraceScript::Mode::pattern:
        // The test for an empty pattern comes first, since the remainder by a size of 0 is
        // undefined; an empty pattern means no retrace. With {true, false}, reads 0, 1 and 2 give
        // true, false, true.
        retrace = !config_.retrace.pattern.empty() &&
                  config_.retrace.pattern[read % config_.retrace.pattern.size()];
        break;
    }
    return retrace ? pc::vertical_retrace_bit : 0x00;
}

void PcModel::port_out(uint16_t port, uint8_t value) {
    if (!count_call()) return;
    // Values are kept in the order written, repeats included. Writes to other ports still count as
    // calls.
    if (port == pc::mode_control_port) mode_writes_.push_back(value);
}

// ---- DOS console ----------------------------------------------------------------------------------

void PcModel::scroll_up() {
    // As the BIOS teletype does: rows 1-24 move up one, and the new bottom
    // row is blank in the attribute of the cell where the cursor stood.
    uint8_t attribute = screen_cell(rows - 1, std::min<uint8_t>(cursor_column_, columns - 1))[1];
    uint8_t* top = screen_cell(0, 0);
    // Source and target overlap by 23 rows, hence memmove. It moves 160 * 24 = 3840 bytes, rows 1
    // to 24, and the attribute for the new row has to be read before this overwrites the old one.
    std::memmove(top, top + 160, 160 * (rows - 1));
    for (uint8_t c = 0; c < columns; ++c) {
        uint8_t* p = screen_cell(rows - 1, c);
        p[0] = 0x20;
        p[1] = attribute;
    }
}

void PcModel::console_byte(uint8_t character) {
    // A cursor that a program placed off the screen is brought back to its
    // edge before anything is shown, so no byte lands outside page 0.
    if (cursor_row_ >= rows) cursor_row_ = rows - 1;
    if (cursor_column_ >= columns) cursor_column_ = columns - 1;
    // Backspace moves left without erasing and stops at column 0; a line feed keeps the column, so
    // a new line needs a carriage return as well. Control codes not listed are stored as
    // characters.
    switch (character) {
    case 0x07:
        ++bells_;
        return;
    case 0x08:
        if (cursor_column_ > 0) --cursor_column_;
        return;
    case 0x0D:
        cursor_column_ = 0;
        return;
    case 0x0A:
        if (cursor_row_ == rows - 1) scroll_up();
        else ++cursor_row_;
        return;
    default:
        break;
    }
    screen_cell(cursor_row_, cursor_column_)[0] = character;
    // Wraps at once after the last column: a character at row 5, column 79 leaves the cursor at
    // row 6, column 0. On the bottom row the screen scrolls and the cursor stays on row 24.
    if (++cursor_column_ == columns) {
        cursor_column_ = 0;
        if (cursor_row_ == rows - 1) scroll_up();
        else ++cursor_row_;
    }
}

void PcModel::character_output(uint8_t character) {
    // Each character costs one call here, while write_handle spends one on a whole buffer.
    if (!count_call()) return;
    console_byte(character);
}

// ---- Keyboard and the input script ---------------------------------------------------------

void PcModel::push_keys(const std::string& bytes) {
    // New bytes queue behind those not yet read. The cast keeps bytes from 80h up as they are
    // where char is signed.
    for (char b : bytes) keys_.push_back(static_cast<uint8_t>(b));
}

bool PcModel::mouse_pending() const {
    // Without a mouse nothing is ever pending, so input_status does not wait for counts that no
    // query could collect.
    return config_.mouse_installed && mouse_.pending();
}

bool PcModel::apply_next_batch() {
    // False means that the script is used up; both callers turn that into Outcome::out_of_input.
    if (next_batch_ >= config_.input.size()) return false;
    const InputBatch& batch = config_.input[next_batch_++];
    push_keys(batch.keys);
    if (config_.mouse_installed) {
        for (const MousePress& press : batch.presses) {
            // The counters hold two buttons and add_presses does not check its index, so other
            // buttons must be dropped here.
            if (press.button > 1) continue;
            // Presses add up over batches while the held state is replaced: two batches with one
            // left press each give a count of 2 and the state of the second.
            mouse_.add_presses(press.button, press.count);
            mouse_.set_button(press.button, press.held);
        }
        mouse_.add_motion(batch.motion);
    }
    return true;
}

// Waits, as DOS does, until a key byte is there: the script goes on batch
// after batch (mouse counts pile up in the driver meanwhile) until one holds
// a key. None left: the run is out of input.
bool PcModel::fetch_key_byte(uint8_t& byte) {
    while (keys_.empty()) {
        if (!apply_next_batch()) {
            outcome_ = Outcome::out_of_input;
            // Sets the byte on this path too, because raw_key_input returns it without looking at
            // the result.
            byte = 0x1B;
            return false;
        }
    }
    byte = keys_.front();
    keys_.pop_front();
    return true;
}

bool PcModel::input_status() {
    if (!count_call()) return false;
    // The reader acts again only once the program has taken in everything
    // that the last batch gave it.
    while (keys_.empty() && !mouse_pending()) {
        // One call may apply several batches. A batch that leaves no key, press or motion, such as
        // one that only releases a button, is passed over at once.
        if (!apply_next_batch()) {
            outcome_ = Outcome::out_of_input;
            return false;
        }
    }
    // False while only mouse counts wait. The script then stands still until the mouse queries
    // take them, so a program that polls nothing but the keyboard gets false again and again until
    // the call limit.
    return !keys_.empty();
}

uint8_t PcModel::raw_key_input() {
    if (!count_call()) return 0x1B;
    uint8_t byte;
    fetch_key_byte(byte);
    return byte;
}

// Function 08h differs from 07h only by its Ctrl-Break check, which the
// model does not raise.
uint8_t PcModel::key_input() { return raw_key_input(); }

// ---- Mouse driver ---------------------------------------------------------------------------------

uint32_t PcModel::mouse_calls(uint8_t function) const {
    // Uses find because operator[] would insert an entry, which a const method cannot do.
    auto it = mouse_calls_.find(function);
    return it == mouse_calls_.end() ? 0 : it->second;
}

uint16_t PcModel::mouse_reset() {
    // Counted before the gate, so the tally includes calls made without a mouse or after the run
    // has ended.
    ++mouse_calls_[0x00];
    if (!count_call() || !config_.mouse_installed) return 0;
    // Replaces the whole object: unread presses, motion and the held state of the buttons are all
    // lost.
    mouse_ = MouseDriverCounters{};
    return pc::mouse_driver_installed;
}

ButtonReply PcModel::mouse_button_press(uint16_t button) {
    ++mouse_calls_[0x05];
    // count_call stands first so that the call counts even when no mouse is installed. A button
    // above 1 is answered here with both fields 0.
    if (!count_call() || !config_.mouse_installed || button > 1) return ButtonReply{0, 0};
    return mouse_.take_presses(button);
}

int16_t PcModel::mouse_vertical_motion() {
    ++mouse_calls_[0x0B];
    if (!count_call() || !config_.mouse_installed) return 0;
    return mouse_.take_motion();
}

// ---- Program segment prefix ------------------------------------------------------------------------

void PcModel::set_command_tail(const std::string& text) {
    uint8_t* tail = command_tail_area();
    std::memset(tail, 0, psp_size - command_tail_offset);
    // The area is 128 bytes: a length byte, at most 126 of text and the closing 0Dh, which then
    // falls on the last byte of the PSP. One more would hit the guard page. The text " /s" is
    // stored as 03h, the three characters and 0Dh, and the length leaves out the 0Dh.
    size_t length = std::min<size_t>(text.size(), 126);
    tail[0] = static_cast<uint8_t>(length);
    std::memcpy(tail + 1, text.data(), length);
    tail[1 + length] = 0x0D;
}

// ---- Files and devices --------------------------------------------------------------------------

std::filesystem::path PcModel::file_path(const std::string& name) const {
    return config_.scratch_directory / name;
}

void PcModel::add_file(const std::string& name, const std::string& contents, bool read_only) {
    std::filesystem::path path = file_path(name);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    // The inner block has closed the stream by now, so the contents are written out before the
    // file becomes read-only.
    if (read_only) {
        std::filesystem::permissions(path,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
    }
}

CreateReply PcModel::create_file(const std::string& name) {
    if (!count_call()) return CreateReply{0, true};
    // Access denied for a read-only file, as the terminal refuses it too,
    // and for anything the scratch directory cannot hold.
    constexpr CreateReply denied{pc::error_access_denied, true};
    // Refusing both kinds of slash keeps a name from leading into another directory.
    if (config_.create_fails || config_.scratch_directory.empty() || name.empty() ||
        name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return denied;
    std::filesystem::path path = file_path(name);
    if (create_refusal(path.c_str()) != 0) return denied;
    // Creates the file or empties an existing one, then closes it on return; the handle table
    // keeps only the name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return denied;
    // Handles count upward and a closed one is not given out again.
    uint16_t handle = next_handle_++;
    handles_[handle] = name;
    return CreateReply{handle, false};
}

uint16_t PcModel::faulty_write(WriteFaults& faults, uint32_t& writes, uint64_t& written, uint16_t count,
                               bool& failed) {
    // A write that is made to fail still takes its number, but adds nothing to the bytes written.
    // With fail_write at 2 the first write succeeds, the second fails and the third goes through.
    ++writes;
    failed = faults.fail_write != 0 && writes == faults.fail_write;
    if (failed) return 0;
    uint16_t accepted = count;
    if (faults.capacity) {
        // With a capacity of 100 and 90 bytes written, a request for 20 accepts 10, and the next
        // accepts 0 without failing, as DOS reports a full disk. The comparison keeps the unsigned
        // subtraction from wrapping.
        uint64_t room = *faults.capacity > written ? *faults.capacity - written : 0;
        accepted = static_cast<uint16_t>(std::min<uint64_t>(count, room));
    }
    written += accepted;
    return accepted;
}

WriteReply PcModel::write_file(uint16_t handle, const uint8_t* bytes, uint16_t count) {
    // An unknown handle is turned away before faulty_write, so it uses up no write number. The
    // fault counters cover all created files together, not each one.
    auto it = handles_.find(handle);
    if (it == handles_.end()) return WriteReply{0, true};  // DOS error 6, invalid handle
    bool failed = false;
    uint16_t accepted = faulty_write(config_.file_faults, file_writes_, file_written_, count, failed);
    if (failed) return WriteReply{0, true};
    // Each write reopens the file and appends, so there is no file position to keep.
    std::ofstream out(file_path(it->second), std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes), accepted);
    return WriteReply{accepted, false};
}

WriteReply PcModel::write_handle(uint16_t handle, const uint8_t* bytes, uint16_t count) {
    if (!count_call()) return WriteReply{0, true};
    // The console and printer handles are dealt with before the file table is searched. Console
    // output goes to the screen only; stdout_ fills only when output is redirected.
    if (handle == pc::standard_output_handle) {
        if (config_.stdout_is_console) {
            for (uint16_t i = 0; i < count; ++i) console_byte(bytes[i]);
        } else {
            stdout_.append(reinterpret_cast<const char*>(bytes), count);
        }
        return WriteReply{count, false};
    }
    if (handle == pc::standard_printer_handle) {
        bool failed = false;
        uint16_t accepted = faulty_write(config_.printer_faults, printer_writes_, printer_written_, count, failed);
        if (failed) return WriteReply{0, true};
        printer_.append(reinterpret_cast<const char*>(bytes), accepted);
        return WriteReply{accepted, false};
    }
    return write_file(handle, bytes, count);
}

void PcModel::close_file(uint16_t handle) {
    if (!count_call()) return;
    // Only the entry in the table goes, as no stream is held open between writes. An unknown
    // handle does nothing.
    handles_.erase(handle);
}

void PcModel::terminate(uint8_t exit_code) {
    // The exit is a counted call itself: one that exceeds the limit ends as a runaway and sets no
    // exit code.
    if (!count_call()) return;
    handles_.clear();  // DOS closes what the program left open
    exit_code_ = exit_code;
    outcome_ = Outcome::exited;
}

std::optional<std::string> PcModel::file_contents(const std::string& name) const {
    // No value means that the file could not be opened; an empty file gives an empty string.
    if (config_.scratch_directory.empty()) return std::nullopt;
    std::ifstream in(file_path(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> PcModel::all_files() const {
    std::map<std::string, std::string> files;
    std::error_code error;
    if (config_.scratch_directory.empty()) return files;
    // With the error_code form, a directory that cannot be opened gives an empty map and no
    // exception. Subdirectories are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(config_.scratch_directory, error)) {
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().filename().string();
        if (auto contents = file_contents(name)) files[name] = *contents;
    }
    return files;
}

}  // namespace sim
