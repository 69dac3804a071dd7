// Arguments and files for the host tools, their tests and the benchmarks: a
// number argument is taken only when it is all decimal digits and in range,
// a file is read whole, and the files a tool writes appear whole or not at
// all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace elm_tools {

// The value of `text` when it is a decimal number from `lowest` to
// `highest`, digits only; nothing otherwise.
std::optional<unsigned long> parse_decimal(std::string_view text, unsigned long lowest, unsigned long highest);

// Reads the whole file into `bytes`. Returns "" or why it failed, as
// "cannot read PATH: REASON" (a directory fails with its own reason).
std::string read_whole_file(const std::string& path, std::string& bytes);

// The whole file, or "" when it cannot be read: for the tests, benchmarks
// and checks that read the committed and built files, where a file that is
// missing shows in the comparison that follows.
std::string read_file(const std::string& path);

struct OutputFile {
    std::string path;
    std::string_view bytes;
};

// Writes every file whole or leaves every path as it was: each goes first
// to a temporary file beside its path, and only when all of them are
// written and closed are they renamed over their paths. A file-size limit
// shows as a failed write, not as the end of the process. Returns "" or
// what failed, as "cannot write PATH: REASON".
std::string write_all_or_none(const std::vector<OutputFile>& files);

}  // namespace elm_tools
