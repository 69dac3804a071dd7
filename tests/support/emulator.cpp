/*
 * Loads a DOS executable into a Unicorn x86 engine in 16-bit mode, lets it run to its end and
 * returns what the PC model saw. Machine builds the memory and registers, and its hooks turn
 * interrupts and port instructions into calls of the model, putting the replies back into
 * registers. The model decides when the program has finished; the first fault of the emulation
 * itself is kept apart as text. run_executable wraps one such run around a new model and scratch
 * directory. run_in_emulator adds the building of the executable and a check of the stack depth,
 * and is registered as a runner for the shared scenarios.
 */
#include "emulator.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "image.h"
#include "image_limits.h"
#include "pc.h"
#include "tool_io.h"

namespace elmtest {

namespace {

// Where the program lands: its prefix at segment 1000h, the image 100h bytes
// above, as DOS would put it in a machine with little else loaded.
constexpr uint16_t psp_segment = 0x1000;
// A segment step is 16 bytes, so 10h segments are the 100h bytes of the prefix, and the image
// starts at 1010h:0000.
constexpr uint16_t load_segment = psp_segment + 0x10;
constexpr uint32_t conventional_size = 0xA0000;  // 640 KB
// Stack bytes that the program has not touched keep this value, so that the
// deepest change below FFFEh shows how far the stack went.
constexpr uint8_t stack_paint = 0xA5;

// For example 1000h:0100h gives 10100h, the same byte as 1010h:0000.
constexpr uint32_t linear(uint16_t segment, uint16_t offset) { return uint32_t{segment} * 16 + offset; }

// Reads a little-endian word: the bytes 34h 12h give 1234h. The casts keep bytes from 80h up from
// being sign-extended. The caller must have checked that the string reaches past at + 1.
unsigned header_word(const std::string& exe, size_t at) {
    return static_cast<uint8_t>(exe[at]) | static_cast<uint8_t>(exe[at + 1]) << 8;
}

// One engine for one run. It borrows the model and the options, which must outlive it. The
// instruction count and the fault are not reset, so a second run needs a new Machine.
class Machine {
public:
    Machine(sim::PcModel& pc, const EmulatorOptions& options) : pc_(pc), options_(options) {
        // The empty parentheses fill the memory with zeros. The engine works directly on this
        // array, so the services see what the program wrote and the other way round, without
        // copying.
        memory_.reset(new uint8_t[conventional_size]());
        if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK) throw std::runtime_error("uc_open failed");
        map(0, conventional_size, memory_.get());
        // The program's screen writes go straight into the model's buffer, so no hook on memory is
        // needed.
        map(sim::PcModel::video_base, sim::PcModel::video_memory_size(), pc_.video_memory());
        uc_hook hook;
        // The range 1 to 0, with its end below its start, means every address to Unicorn. The
        // callbacks are static functions, and passing this is how they find their Machine.
        uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Machine::on_interrupt), this, 1, 0);
        uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Machine::on_in), this, 1, 0, UC_X86_INS_IN);
        uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Machine::on_out), this, 1, 0,
                    UC_X86_INS_OUT);
        // Called for each instruction, which costs time but gives both the count and the cap.
        uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&Machine::on_instruction), this, 1, 0);
    }
    ~Machine() { uc_close(uc_); }
    // The hooks hold the address of this object and the destructor closes the engine, so a copy
    // would leave callbacks at the wrong object and close the engine twice.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Sets the machine up as DOS would, runs the program and fills in everything in out except the
    // result. A file that cannot be loaded is reported in out.fault, before any instruction has
    // run.
    void run(const std::string& exe, EmulatorRun& out) {
        // Set before the start, since the interrupt hook appends to this list during the run.
        calls_ = &out.calls;
        if (exe.size() < image::header_size || exe.compare(0, 2, "MZ") != 0) {
            out.fault = "not an executable";
            return;
        }
        size_t image_size = exe.size() - image::header_size;
        if (image_size > 0x10000 - 0x100) {
            out.fault = "the image does not fit its segment";
            return;
        }
        // The services that the model answers have vectors, as on any PC
        // with DOS and a mouse driver or not: the program looks at INT 33h's
        // before it calls it. They point into the BIOS area, never executed.
        for (uint8_t vector : {pc::video_interrupt, pc::equipment_interrupt, pc::dos_interrupt, pc::mouse_interrupt}) {
            // The entry then keeps the zeros of the fresh memory, 0000:0000, which is how a
            // program sees that no driver was ever loaded.
            if (vector == pc::mouse_interrupt && !options_.mouse_vector_set) continue;
            // Each vector takes four bytes, offset first and then segment, so the one for INT 33h
            // stands at CCh.
            uint8_t* entry = memory_.get() + vector * 4;
            entry[0] = 0x53, entry[1] = 0xFF, entry[2] = 0x00, entry[3] = 0xF0;  // F000:FF53
        }
        uint8_t* segment = memory_.get() + linear(psp_segment, 0);
        // The program gets a copy of the prefix with its command tail, so what it writes there
        // does not reach the model.
        std::memcpy(segment, pc_.psp(), sim::PcModel::psp_size);
        std::memcpy(segment + 0x100, exe.data() + image::header_size, image_size);
        uint32_t image_end = 0x100 + static_cast<uint32_t>(image_size);
        std::memset(segment + image_end, stack_paint, dos_image::stack_top - image_end);

        // CS:IP and SS:SP as DOS takes them from the header, relative to the
        // load segment; DS and ES at the prefix. The upper halves of the 32-bit
        // registers hold what a previous program might have left there.
        set(UC_X86_REG_CS, static_cast<uint16_t>(load_segment + header_word(exe, 0x16)));
        set(UC_X86_REG_SS, static_cast<uint16_t>(load_segment + header_word(exe, 0x0E)));
        set(UC_X86_REG_DS, psp_segment);
        set(UC_X86_REG_ES, psp_segment);
        set(UC_X86_REG_ESP, 0x5A5A0000u | header_word(exe, 0x10));
        set(UC_X86_REG_EBP, 0x5A5A0000u);
        set(UC_X86_REG_EAX, 0x5A5A0000u);
        uint32_t ip = header_word(exe, 0x14);
        set(UC_X86_REG_EIP, ip);
        // The sum with the load segment was cut to 16 bits, so a header value of FFF0h gives 1010h
        // + FFF0h = 1000h, the segment of the prefix.
        uint32_t cs = get(UC_X86_REG_CS);

        // The start is a linear address. The zeros for time and count set no limit, so the run
        // normally ends through uc_emu_stop in one of the hooks.
        uc_err error = uc_emu_start(uc_, linear(static_cast<uint16_t>(cs), static_cast<uint16_t>(ip)), 0, 0, 0);
        // A reason recorded by stop comes first; the engine's own error is used only when there is
        // none.
        if (error != UC_ERR_OK && fault_.empty()) fault_ = std::string("CPU: ") + uc_strerror(error);
        if (!pc_.finished() && fault_.empty()) fault_ = "stopped without an outcome";

        out.fault = fault_;
        out.instructions = instructions_;
        // The stack grows down, so the lowest byte that lost its paint marks the deepest point. A
        // first change at FFEEh gives FFFEh - FFEEh = 16 bytes.
        for (uint32_t at = image_end; at < dos_image::stack_top; ++at) {
            if (segment[at] != stack_paint) {
                out.stack_high_water = dos_image::stack_top - at;
                break;
            }
        }
    }

private:
    // Unicorn takes only addresses and sizes that are multiples of 4 KB. The program may read,
    // write and execute everywhere, as in real mode.
    void map(uint64_t address, size_t size, void* host) {
        if (uc_mem_map_ptr(uc_, address, size, UC_PROT_ALL, host) != UC_ERR_OK)
            throw std::runtime_error("uc_mem_map_ptr failed");
    }
    uint32_t get(int reg) {
        // Starts at zero because the engine fills only two bytes for a segment register.
        uint32_t value = 0;
        uc_reg_read(uc_, reg, &value);
        return value;
    }
    void set(int reg, uint32_t value) { uc_reg_write(uc_, reg, &value); }
    uint16_t word(int reg) { return static_cast<uint16_t>(get(reg)); }
    // Bits 8 to 15, the AH, BH, CH or DH of the register given: 5A5A4C03h gives 4Ch.
    uint8_t high(int reg) { return static_cast<uint8_t>(get(reg) >> 8); }
    uint8_t low(int reg) { return static_cast<uint8_t>(get(reg)); }
    // Changes only the low 16 bits, as a real-mode service does.
    void set_word(int reg, uint16_t value) { set(reg, (get(reg) & 0xFFFF0000u) | value); }
    void set_low(int reg, uint8_t value) { set(reg, (get(reg) & 0xFFFFFF00u) | value); }
    // Carry is bit 0 of the flags. The hook stands in for the whole interrupt, with no IRET to
    // restore saved flags, so the program sees this value directly.
    void set_carry(bool carry) {
        uint32_t flags = get(UC_X86_REG_EFLAGS);
        set(UC_X86_REG_EFLAGS, carry ? flags | 1u : flags & ~1u);
    }
    uint8_t* at_ds(uint16_t offset) { return memory_.get() + linear(word(UC_X86_REG_DS), offset); }

    // Keeps the first reason only, since later ones may just follow from it. The engine then
    // returns from uc_emu_start, and run reports the text.
    void stop(const std::string& why) {
        if (fault_.empty()) fault_ = why;
        uc_emu_stop(uc_);
    }

    // INT 10h by the function in AH. Only the forms that the model can answer are accepted;
    // anything else stops the run with a reason, so that it does not pass with a wrong screen.
    void video_service() {
        switch (high(UC_X86_REG_EAX)) {
        case 0x01: pc_.set_cursor_shape(high(UC_X86_REG_ECX), low(UC_X86_REG_ECX)); break;
        case 0x02: pc_.set_cursor_position(high(UC_X86_REG_EDX), low(UC_X86_REG_EDX)); break;
        case 0x03: {
            sim::Cursor cursor = pc_.read_cursor();
            set_word(UC_X86_REG_ECX, static_cast<uint16_t>(cursor.start_line << 8 | cursor.end_line));
            set_word(UC_X86_REG_EDX, static_cast<uint16_t>(cursor.row << 8 | cursor.column));
            break;
        }
        case 0x06:
            // A count of 0 means clear the whole window, and the model has just that. Any other
            // count would be a real scroll.
            if (low(UC_X86_REG_EAX) != 0) return stop("INT 10h 06h with a line count");
            pc_.clear_window(high(UC_X86_REG_ECX), low(UC_X86_REG_ECX), high(UC_X86_REG_EDX), low(UC_X86_REG_EDX),
                             high(UC_X86_REG_EBX));
            break;
        case 0x09:
        case 0x0A:
            // Both functions take a repeat count in CX and a page in BH, while the model writes a
            // single cell. They differ in that 09h also sets the attribute from BL.
            if (word(UC_X86_REG_ECX) != 1 || high(UC_X86_REG_EBX) != 0) return stop("INT 10h 09h/0Ah not one cell of page 0");
            if (high(UC_X86_REG_EAX) == 0x09) {
                pc_.write_char_and_attribute(low(UC_X86_REG_EAX), low(UC_X86_REG_EBX));
            } else {
                pc_.write_char(low(UC_X86_REG_EAX));
            }
            break;
        case 0x0B:
            if (high(UC_X86_REG_EBX) != 0) return stop("INT 10h 0Bh not on the border palette");
            pc_.set_border_colour(low(UC_X86_REG_EBX));
            break;
        case 0x12: {
            if (low(UC_X86_REG_EBX) != pc::ega_information_request) return stop("INT 10h 12h without subfunction 10h");
            // The model changes these two in place or leaves them alone. BX is written back either
            // way, so an adapter without the call returns it unchanged.
            uint8_t bh = high(UC_X86_REG_EBX), bl = low(UC_X86_REG_EBX);
            pc_.ega_information(bh, bl);
            set_word(UC_X86_REG_EBX, static_cast<uint16_t>(bh << 8 | bl));
            break;
        }
        default: return stop("unknown INT 10h function");
        }
    }

    void dos_service() {
        switch (high(UC_X86_REG_EAX)) {
        case 0x02:
            pc_.character_output(low(UC_X86_REG_EDX));
            // DOS leaves the character it has just written in AL.
            set_low(UC_X86_REG_EAX, low(UC_X86_REG_EDX));
            break;
        case 0x07: set_low(UC_X86_REG_EAX, pc_.raw_key_input()); break;
        case 0x08: set_low(UC_X86_REG_EAX, pc_.key_input()); break;
        // FFh means a key is waiting. The call can also use up the script and so end the run,
        // which on_interrupt checks after the service.
        case 0x0B: set_low(UC_X86_REG_EAX, pc_.input_status() ? 0xFF : 0x00); break;
        case 0x3C: {
            const char* name = reinterpret_cast<const char*>(at_ds(word(UC_X86_REG_EDX)));
            // The name ends with a zero byte in the program's memory. The bound of 128 keeps a
            // missing zero from running on through it.
            sim::CreateReply reply = pc_.create_file(std::string(name, strnlen(name, 128)));
            set_word(UC_X86_REG_EAX, reply.handle);
            set_carry(reply.failed);
            break;
        }
        case 0x3E:
            pc_.close_file(word(UC_X86_REG_EBX));
            set_carry(false);
            break;
        case 0x40: {
            sim::WriteReply reply =
                pc_.write_handle(word(UC_X86_REG_EBX), at_ds(word(UC_X86_REG_EDX)), word(UC_X86_REG_ECX));
            // A failed write returns an error code with carry set. A short one counts as success,
            // with carry clear and the smaller count in AX.
            set_word(UC_X86_REG_EAX, reply.failed ? pc::error_access_denied : reply.written);
            set_carry(reply.failed);
            break;
        }
        case 0x4C: pc_.terminate(low(UC_X86_REG_EAX)); break;
        default: return stop("unknown INT 21h function");
        }
    }

    void mouse_service() {
        // The mouse driver takes its function from the whole of AX, not from AH as the other
        // services do.
        switch (word(UC_X86_REG_EAX)) {
        case 0x00: {
            uint16_t status = pc_.mouse_reset();
            set_word(UC_X86_REG_EAX, status);
            // The number of buttons is given only when a driver answered; otherwise BX is 0 along
            // with the status.
            set_word(UC_X86_REG_EBX, status == pc::mouse_driver_installed ? pc::mouse_buttons : 0);
            break;
        }
        case 0x05: {
            sim::ButtonReply reply = pc_.mouse_button_press(word(UC_X86_REG_EBX));
            set_word(UC_X86_REG_EAX, reply.buttons);
            set_word(UC_X86_REG_EBX, reply.presses);
            // CX and DX would hold where the button was last pressed. The model keeps no position,
            // so both are 0.
            set_word(UC_X86_REG_ECX, 0);
            set_word(UC_X86_REG_EDX, 0);
            break;
        }
        case 0x0B:
            set_word(UC_X86_REG_ECX, 0);
            // The motion is signed and goes back as two's complement: -15 becomes FFF1h.
            set_word(UC_X86_REG_EDX, static_cast<uint16_t>(pc_.mouse_vertical_motion()));
            break;
        default: return stop("unknown INT 33h function");
        }
    }

    // The one entry for all software interrupts. It records the call first, so a service that
    // stops the run is still in the list.
    static void on_interrupt(uc_engine*, uint32_t vector, void* user) {
        Machine& m = *static_cast<Machine*>(user);
        if (m.options_.record_calls) {
            uint8_t function = vector == pc::mouse_interrupt ? m.low(UC_X86_REG_EAX) : m.high(UC_X86_REG_EAX);
            m.calls_->push_back(ServiceCall{m.instructions_, static_cast<uint8_t>(vector), function});
        }
        switch (vector) {
        case pc::video_interrupt: m.video_service(); break;
        case pc::equipment_interrupt: m.set_word(UC_X86_REG_EAX, m.pc_.equipment_word()); break;
        case pc::dos_interrupt: m.dos_service(); break;
        case pc::mouse_interrupt: m.mouse_service(); break;
        default: return m.stop("interrupt " + std::to_string(vector));
        }
        // The model may have ended inside the service, by an exit or for want of input. That is a
        // normal end, so no fault is set.
        if (m.pc_.finished()) uc_emu_stop(m.uc_);
    }

    // The value returned is what the engine puts into AL for the program.
    static uint32_t on_in(uc_engine*, uint32_t port, int size, void* user) {
        Machine& m = *static_cast<Machine*>(user);
        if (size != 1) m.stop("IN wider than a byte");
        return m.pc_.port_in(static_cast<uint16_t>(port));
    }

    static void on_out(uc_engine*, uint32_t port, int size, uint32_t value, void* user) {
        Machine& m = *static_cast<Machine*>(user);
        if (size != 1) m.stop("OUT wider than a byte");
        m.pc_.port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
    }

    static void on_instruction(uc_engine*, uint64_t, uint32_t, void* user) {
        Machine& m = *static_cast<Machine*>(user);
        // The count goes up before the comparison, so a cap of 100 lets 100 instructions through
        // and stops at the next.
        if (++m.instructions_ > m.options_.instruction_cap) m.stop("instruction cap reached");
    }

    sim::PcModel& pc_;
    const EmulatorOptions& options_;
    uc_engine* uc_ = nullptr;
    // The destructor body closes the engine before the members are destroyed, so this memory is
    // still there as long as the engine refers to it.
    std::unique_ptr<uint8_t[]> memory_;
    uint64_t instructions_ = 0;
    std::string fault_;
    // Belongs to the EmulatorRun that the caller passed to run, and is null before that.
    std::vector<ServiceCall>* calls_ = nullptr;
};

// The file is read on the first call and then kept, so many scenarios share a single read.
const std::string& viewer_image() {
    static const std::string image = elm_tools::read_file(ELM_DOS_IMAGE);
    return image;
}

}  // namespace

// Puts the document, the day and the line count of the setup behind the viewer image, and returns
// the bytes of the whole executable.
std::string executable_for(const Setup& setup) {
    return image::assemble(viewer_image(), setup.document.bytes, setup.day, setup.document.line_count);
}

EmulatorRun run_executable(const std::string& exe, const Setup& setup, const EmulatorOptions& options) {
    EmulatorRun run;
    // Declared before the model so that it is destroyed last: the files are still there while the
    // result is collected.
    ScratchDirectory scratch;
    std::shared_ptr<sim::PcModel> pc = make_model(setup, scratch.path());
    {
        // The inner block closes the engine before the model is handed on, because the engine has
        // the model's video memory mapped.
        Machine machine(*pc, options);
        machine.run(exe, run);
    }
    run.result = collect_result(std::move(pc));
    return run;
}

RunResult run_in_emulator(const Setup& setup) {
    EmulatorRun run = run_executable(executable_for(setup), setup);
    // The image builder keeps this much room for the stack below FFFEh; a
    // run that needs more would overwrite the end of the longest document.
    if (run.fault.empty() && run.stack_high_water > dos_image::viewer_stack_allowance) {
        // Checked only when nothing else went wrong, so that an earlier fault keeps its own text.
        run.fault = "the stack went " + std::to_string(run.stack_high_water) + " bytes deep, more than the " +
                    std::to_string(dos_image::viewer_stack_allowance) + " that the builder reserves";
    }
    // A fault reports the run as still running, which every scenario's check
    // refuses, whatever the model recorded.
    if (!run.fault.empty()) {
        // The result passed on does not include the fault text, so the reason is printed here.
        std::fprintf(stderr, "emulator: %s\n", run.fault.c_str());
        run.result.outcome = sim::Outcome::running;
    }
    // A member of a local is not moved by a plain return, so without std::move the result would be
    // copied.
    return std::move(run.result);
}

namespace {

// Every program that links this runner puts the real image under each
// shared scenario.
const RunnerRegistrar emulator_runner{Runner{"emulator", &run_in_emulator}};

}  // namespace

}  // namespace elmtest

// libunicorn keeps a small bitmap for each page whose translated code the
// program writes near (the data block shares its page with code) and does
// not free it when the engine closes. The leak checker of the sanitizer
// build is told to leave the library's own allocations alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libunicorn.so\n"; }
