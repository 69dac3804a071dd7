// From the module's raw OSIS entries to the plain text of the documents.
// Words that the translators added are put in square brackets, a psalm's
// title opens its verse 1, the typographic quotes become ASCII, and the
// paragraph mark and all other markup (with the text of footnotes and of
// titles other than a psalm's, and the character-style markers such as "\nd "
// left in the text) are dropped. Anything else outside 20h-7Eh, and any
// character of markup still left (a backslash, <, >, {, }, |, ~, ^, _, `, @,
// #, $, %, &, *, =), is refused, naming the verse, so that nothing reaches a
// document unseen.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "layout.h"

namespace documents {

// Raised for an entry that cannot be turned into text; the message begins
// with the verse, e.g. "Judges 11:4: ...".
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct EntryText {
    std::string psalm_title;  // empty when the entry holds none
    std::string text;         // words separated by single blanks
};

// One raw entry; `where` names its verse in messages.
EntryText entry_text(std::string_view raw, std::string_view where);

// One chapter from its raw entries: entries[0] is what the module keeps
// before verse 1 (only markup, or the psalm's title), entries[v] is verse v.
// Every verse must hold some text.
ChapterText chapter_text(std::string_view book, int chapter,
                         const std::vector<std::string>& entries);

}  // namespace documents
