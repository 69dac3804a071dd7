// The real ELM04.EXE measured in the emulator: the size of the viewer's code
// and image, the deepest stack, and the instructions that start-up, one PgDn,
// one Down and a find without a match take. It prints a table; it checks
// nothing and is not a test.
//
//     dos_bench [ELM04.EXE]
#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "emulator.h"
#include "harness.h"
#include "image_limits.h"
#include "pc.h"
#include "tool_io.h"

namespace {

// The project's own measure of the viewer's size, which the code is held
// to: 2,744 bytes of code behind the data block, and 4,115 bytes of image
// before the document.
constexpr unsigned target_code = 2744;
constexpr unsigned target_image = 4115;
constexpr unsigned code_start = 0x5D1;

// The output of a command, empty when it cannot run.
std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The largest functions of the link, from its symbol table.
std::vector<std::pair<unsigned, std::string>> largest_functions(const std::string& elf, size_t count) {
    std::vector<std::pair<unsigned, std::string>> functions;
    std::istringstream lines(command_output("nm -S -C " + elf));
    std::regex symbol(R"(^[0-9a-f]+ ([0-9a-f]+) [TtW] (.+)$)");
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, symbol)) functions.emplace_back(std::stoul(m[1], nullptr, 16), m[2]);
    }
    std::sort(functions.rbegin(), functions.rend());
    if (functions.size() > count) functions.resize(count);
    return functions;
}

// What the 16-bit encoding of 32-bit code costs: the operand-size and
// address-size prefixes (66h, 67h) and the calls, each six bytes.
struct Encoding {
    unsigned instructions = 0, prefix_bytes = 0, calls = 0;
};

Encoding encoding_of(const std::string& elf) {
    Encoding e;
    std::istringstream lines(command_output("objdump -d -mi8086 --start-address=0x5d1 " + elf));
    std::regex instruction(R"(^\s+[0-9a-f]+:\t((?:[0-9a-f]{2} )+)\s*\t(\S+).*$)");
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (!std::regex_match(line, m, instruction)) continue;
        ++e.instructions;
        std::string bytes = m[1];
        for (size_t at = 0; at + 2 <= bytes.size() && (bytes.compare(at, 2, "66") == 0 || bytes.compare(at, 2, "67") == 0);
             at += 3) {
            ++e.prefix_bytes;
        }
        if (std::string(m[2]).rfind("call", 0) == 0) ++e.calls;
    }
    return e;
}

struct Measured {
    elmtest::EmulatorRun run;
    std::vector<uint64_t> polls;       // instructions before each input status query (INT 21h 0Bh)
    std::vector<uint64_t> key_reads;   // before each INT 21h 08h (the typed prompts)
};

Measured run(const std::string& exe, std::vector<sim::InputBatch> input) {
    elmtest::Setup setup;
    setup.input = std::move(input);
    elmtest::EmulatorOptions options;
    options.record_calls = true;
    Measured m{elmtest::run_executable(exe, setup, options), {}, {}};
    for (const elmtest::ServiceCall& call : m.run.calls) {
        if (call.vector != pc::dos_interrupt) continue;
        if (call.function == 0x0B) m.polls.push_back(call.instructions);
        if (call.function == 0x08) m.key_reads.push_back(call.instructions);
    }
    if (!m.run.fault.empty()) std::fprintf(stderr, "dos_bench: %s\n", m.run.fault.c_str());
    return m;
}

void row(const char* what, unsigned long long value, const char* note = "") {
    std::printf("| %-46s | %12llu | %s\n", what, value, note);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string exe_path = argc > 1 ? argv[1] : ELM_DOS_OUTPUT_DIR "/ELM04.EXE";
    const std::string exe = elm_tools::read_file(exe_path);
    const std::string image = elm_tools::read_file(ELM_DOS_IMAGE);
    if (exe.empty() || image.empty()) {
        std::fprintf(stderr, "dos_bench: cannot read %s or the viewer image\n", exe_path.c_str());
        return 1;
    }
    using elmtest::extended;
    using elmtest::escape;
    using elmtest::key;

    Measured start = run(exe, {escape()});
    Measured page_down = run(exe, {extended(pc::scan::page_down), escape()});
    Measured down = run(exe, {extended(pc::scan::down), escape()});
    // No line of the reading holds "zqzq": the search runs from line 1 to the
    // last line, and on the first page there is no wrap-around pass.
    Measured find = run(exe, {key('F'), elmtest::text("zqzq"), key('\r'), escape()});

    unsigned code = static_cast<unsigned>(image.size()) - (code_start - 0x100);
    char note[128];
    std::printf("ELM04 on the emulator (%s)\n\n", exe_path.c_str());
    std::printf("| %-46s | %12s | %s\n", "measure", "value", "note");
    std::printf("|%s|%s|\n", std::string(48, '-').c_str(), std::string(14, '-').c_str());
    std::snprintf(note, sizeof note, "target %u (%+d)", target_code,
                  static_cast<int>(code) - static_cast<int>(target_code));
    row("code bytes (05D1h to the document)", code, note);
    std::snprintf(note, sizeof note, "target %u", target_image);
    row("viewer image bytes (header and 0100h on)", image.size() + 64, note);
    uint32_t deepest = 0;
    for (const Measured* m : {&start, &page_down, &down, &find}) deepest = std::max(deepest, m->run.stack_high_water);
    std::snprintf(note, sizeof note, "the builder reserves %u: %u for the viewer, %u for interrupts",
                  dos_image::stack_reserve, dos_image::viewer_stack_allowance, dos_image::interrupt_stack_margin);
    row("stack high-water mark, bytes", deepest, note);
    if (!start.polls.empty()) row("instructions, start-up to the first page", start.polls[0]);
    if (page_down.polls.size() >= 2) row("instructions, one PgDn", page_down.polls[1] - page_down.polls[0]);
    if (down.polls.size() >= 2) row("instructions, one Down", down.polls[1] - down.polls[0]);
    if (find.polls.size() >= 2 && !find.key_reads.empty()) {
        row("instructions, find without a match (Enter on)", find.polls[1] - find.key_reads.back(),
            "search of lines 1 to 418, the bell and the page again");
    }

    Encoding encoding = encoding_of(ELM_DOS_ELF);
    std::printf("\nThe code is 32-bit code in 16-bit encoding: %u instructions, %u bytes of 66h/67h prefixes,\n"
                "%u calls of 6 bytes each (3 in 16-bit code).\n",
                encoding.instructions, encoding.prefix_bytes, encoding.calls);
    std::printf("\nLargest functions (after inlining across files)\n\n");
    for (auto& [size, name] : largest_functions(ELM_DOS_ELF, 15)) std::printf("%6u  %s\n", size, name.c_str());
    return 0;
}
