// The real ELM04.EXE measured in the emulator: the size of the viewer's code
// and image, the deepest stack, and the instructions that start-up, one PgDn,
// one Down and a find without a match take. It prints a table; it checks
// nothing and is not a test.
//
//     dos_bench [ELM04.EXE]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "emulator.h"
#include "harness.h"
#include "image_limits.h"

namespace {

// The design that the layout comes from: 2,744 bytes of code behind the data
// block, and 4,115 bytes of image before the document.
constexpr unsigned reference_code = 2744;
constexpr unsigned reference_image = 4115;
constexpr unsigned code_start = 0x5D1;

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Code bytes per object file, from the link map's input sections.
std::vector<std::pair<unsigned, std::string>> code_by_object(const std::string& map) {
    std::map<std::string, unsigned> sizes;
    std::regex section(R"(^ \.(?:text|rodata)\S*\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+\S*?([^/\s]+\.o)$)");
    std::regex wrapped(R"(^ \.(?:text|rodata)\S*$)");
    std::istringstream lines(map);
    std::string line, pending;
    // Sections that the link dropped are listed first; the layout follows.
    while (std::getline(lines, line) && line != "Linker script and memory map") {
    }
    while (std::getline(lines, line)) {
        if (std::regex_match(line, wrapped)) {
            pending = line;  // a long section name puts address and size on the next line
            continue;
        }
        std::string joined = pending.empty() ? line : pending + line;
        pending.clear();
        std::smatch m;
        if (std::regex_match(joined, m, section)) sizes[m[3]] += std::stoul(m[2], nullptr, 16);
    }
    std::vector<std::pair<unsigned, std::string>> sorted;
    for (auto& [object, size] : sizes) {
        if (size) sorted.emplace_back(size, object);
    }
    std::sort(sorted.rbegin(), sorted.rend());
    return sorted;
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
        if (call.vector != 0x21) continue;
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
    const std::string exe = read_file(exe_path);
    const std::string image = read_file(ELM_DOS_IMAGE);
    if (exe.empty() || image.empty()) {
        std::fprintf(stderr, "dos_bench: cannot read %s or the viewer image\n", exe_path.c_str());
        return 1;
    }
    using elmtest::extended;
    using elmtest::escape;
    using elmtest::key;

    Measured start = run(exe, {escape()});
    Measured page_down = run(exe, {extended(0x51), escape()});
    Measured down = run(exe, {extended(0x50), escape()});
    // No line of the reading holds "zqzq": the search runs from line 1 to the
    // last line, and on the first page there is no wrap-around pass.
    Measured find = run(exe, {key('F'), elmtest::text("zqzq"), key('\r'), escape()});

    unsigned code = static_cast<unsigned>(image.size()) - (code_start - 0x100);
    char note[128];
    std::printf("ELM04 on the emulator (%s)\n\n", exe_path.c_str());
    std::printf("| %-46s | %12s | %s\n", "measure", "value", "note");
    std::printf("|%s|%s|\n", std::string(48, '-').c_str(), std::string(14, '-').c_str());
    std::snprintf(note, sizeof note, "%u in the original design (%+d)", reference_code,
                  static_cast<int>(code) - static_cast<int>(reference_code));
    row("code bytes (05D1h to the document)", code, note);
    std::snprintf(note, sizeof note, "%u in the original design", reference_image);
    row("viewer image bytes (header and 0100h on)", image.size() + 64, note);
    uint32_t deepest = 0;
    for (const Measured* m : {&start, &page_down, &down, &find}) deepest = std::max(deepest, m->run.stack_high_water);
    std::snprintf(note, sizeof note, "the builder reserves %u (%u measured need, %u for interrupts)",
                  dos_image::stack_reserve, dos_image::viewer_stack_high_water, dos_image::interrupt_stack_margin);
    row("stack high-water mark, bytes", deepest, note);
    if (!start.polls.empty()) row("instructions, start-up to the first page", start.polls[0]);
    if (page_down.polls.size() >= 2) row("instructions, one PgDn", page_down.polls[1] - page_down.polls[0]);
    if (down.polls.size() >= 2) row("instructions, one Down", down.polls[1] - down.polls[0]);
    if (find.polls.size() >= 2 && !find.key_reads.empty()) {
        row("instructions, find without a match (Enter on)", find.polls[1] - find.key_reads.back(),
            "search of lines 1 to 418, the bell and the page again");
    }

    std::printf("\nCode bytes by object file\n\n");
    for (auto& [size, object] : code_by_object(read_file(ELM_DOS_MAP))) std::printf("%6u  %s\n", size, object.c_str());
    return 0;
}
