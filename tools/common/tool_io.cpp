#include "tool_io.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace elm_tools {

namespace {

std::string failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + strerror(error);
}

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The permissions a newly created file gets under the process's umask;
// mkstemp's own are for the owner only.
mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes `file` to a new temporary file beside its path and gives that
// file's name in `temporary`. Returns "" or what failed; a failed temporary
// is removed.
std::string write_temporary(const OutputFile& file, std::string& temporary) {
    std::string name = file.path + ".XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) return failure("cannot write", file.path, errno);
    bool written = fchmod(fd, new_file_mode()) == 0 && write_fully(fd, file.bytes);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(name.c_str());
        return failure("cannot write", file.path, error);
    }
    temporary = name;
    return "";
}

void remove_all(const std::vector<std::string>& temporaries, std::size_t from) {
    for (std::size_t i = from; i < temporaries.size(); ++i) unlink(temporaries[i].c_str());
}

}  // namespace

std::optional<unsigned long> parse_decimal(std::string_view text, unsigned long lowest, unsigned long highest) {
    if (text.empty()) return {};
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return {};
        unsigned long digit = static_cast<unsigned long>(c - '0');
        if (digit > highest || value > (highest - digit) / 10) return {};  // past `highest`: stop before it overflows
        value = value * 10 + digit;
    }
    if (value < lowest) return {};
    return value;
}

std::string read_whole_file(const std::string& path, std::string& bytes) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return failure("cannot read", path, errno);
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            close(fd);
            return failure("cannot read", path, error);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return "";
}

std::string read_file(const std::string& path) {
    std::string bytes;
    if (!read_whole_file(path, bytes).empty()) bytes.clear();
    return bytes;
}

std::string write_all_or_none(const std::vector<OutputFile>& files) {
    // Past a file-size limit the kernel would end the process in the middle
    // of a write; ignored, the write fails with EFBIG and is reported.
    signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> temporaries;
    for (const OutputFile& file : files) {
        std::string temporary;
        std::string problem = write_temporary(file, temporary);
        if (!problem.empty()) {
            remove_all(temporaries, 0);
            return problem;
        }
        temporaries.push_back(temporary);
    }
    // A rename within one directory does not fail for want of room; should
    // one fail all the same, the paths before it are already replaced.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
            int error = errno;
            remove_all(temporaries, i);
            return failure("cannot replace", files[i].path, error);
        }
    }
    return "";
}

}  // namespace elm_tools
