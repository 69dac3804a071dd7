// Running the real DOS image, ELMnn.EXE, in an x86 emulator (libunicorn)
// whose interrupts and ports the PC model answers.
//
// The program is loaded as DOS loads an executable: its program segment
// prefix (with the command tail at 80h) 100h bytes below the image, CS and
// SS from the header relative to the load segment, SP and IP from the header,
// DS and ES at the prefix. INT 10h, 11h, 21h and 33h and the IN and OUT
// instructions become calls of the model; video memory is the model's own.
// The run stops when the program ends, when it asks for input that the
// script does not hold, when the model's call limit is reached, or after an
// instruction cap.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "harness.h"

namespace elmtest {

// The shared runner: the Setup's document behind the linked viewer image,
// with its line count and day, run from start to end.
RunResult run_in_emulator(const Setup& setup);

// One DOS service call as the run met it, for the benchmark.
struct ServiceCall {
    uint64_t instructions;  // executed before the call
    uint8_t vector;         // 10h, 11h, 21h or 33h
    uint8_t function;       // AH (AL... for INT 33h: AX's low byte)
};

struct EmulatorRun {
    RunResult result;
    uint64_t instructions = 0;
    // The deepest the stack went below its start at FFFEh, in bytes.
    uint32_t stack_high_water = 0;
    // Why the emulator stopped on its own account, when it did: an unknown
    // service, a CPU fault, the instruction cap. Empty otherwise.
    std::string fault;
    std::vector<ServiceCall> calls;
};

struct EmulatorOptions {
    uint64_t instruction_cap = 2'000'000'000;
    bool record_calls = false;
    // A machine on which no mouse driver was ever loaded may leave the
    // vector of INT 33h at 0000:0000.
    bool mouse_vector_set = true;
};

// Runs the executable file `exe` as it stands against a model made from
// `setup` (its document and day are ignored: they are in the file).
EmulatorRun run_executable(const std::string& exe, const Setup& setup, const EmulatorOptions& options = {});

// The executable that run_in_emulator builds for `setup`.
std::string executable_for(const Setup& setup);

}  // namespace elmtest
