// The files that the viewer creates, the printer and standard output when
// it is redirected: descriptor writes that DOS would report as short or
// failed, and the file and reason that the viewer's message leaves out.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "data_block.h"
#include "dos_files.h"
#include "machine.h"
#include "pc.h"
#include "platform.h"
#include "reading.h"

namespace term {

namespace {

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

}  // namespace term

namespace platform {

using term::machine;
using term::pc_model;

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
        // terminal as well, where the reader looks; its own failure is not
        // the one it tells of.
        if (message) {
            for (uint16_t i = 0; i < count; ++i) character_output(static_cast<const uint8_t*>(bytes)[i]);
            return term::write_fd(1, bytes, count);
        }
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

}  // namespace platform
