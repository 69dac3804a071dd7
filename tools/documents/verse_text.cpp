#include "verse_text.h"

#include <cstdio>
#include <utility>

namespace documents {

namespace {

struct Tag {
    std::string_view name;
    std::string_view type;  // the value of its type attribute, if any
    bool closing = false;   // </name>
    bool empty = false;     // <name .../>
};

Tag parse_tag(std::string_view inside) {
    Tag tag;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    if (!inside.empty() && inside.back() == '/') {
        tag.empty = true;
        inside.remove_suffix(1);
    }
    tag.name = inside.substr(0, inside.find_first_of(" /"));
    // The leading blank keeps subType="..." from matching.
    constexpr std::string_view type_attribute = " type=\"";
    std::size_t type = inside.find(type_attribute);
    if (type != std::string_view::npos) {
        std::size_t start = type + type_attribute.size();
        tag.type = inside.substr(start, inside.find('"', start) - start);
    }
    return tag;
}

// Footnotes and the book's closing subscription are not verse text; their
// content goes with their markup. Judged on the start tag: while such an
// element is open, its end tag is consumed by the skipping.
bool drops_content(const Tag& tag) {
    return !tag.closing && (tag.name == "note" || (tag.name == "title" && tag.type != "psalm"));
}

// Markup that stands between lines or paragraphs also separates words.
bool separates_words(std::string_view name) {
    return name == "div" || name == "l" || name == "lg" || name == "lb" ||
           name == "chapter" || name == "p";
}

// Bytes that belong to markup and never to the scripture text; one that is
// left once the markup is read means the reading went wrong.
bool is_markup_byte(char c) {
    return std::string_view("\\<>{}|~^_`@#$%&*=").find(c) != std::string_view::npos;
}

bool is_ascii_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Single blanks between words, none at either end.
std::string collapse_blanks(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == ' ' && (result.empty() || result.back() == ' ')) continue;
        result += c;
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

class EntryReader {
public:
    EntryReader(std::string_view raw, std::string_view where) : raw_(raw), where_(where) {}

    EntryText run() {
        std::size_t at = 0;
        while (at < raw_.size()) {
            if (raw_[at] == '<')
                at = read_tag(at);
            else if (skip_depth_ > 0)
                ++at;
            else if (raw_[at] == '&')
                at = read_entity(at);
            else if (raw_[at] == '\\')
                at = read_style_marker(at);
            else
                at = read_character(at);
        }
        if (skip_depth_ > 0) fail("a <" + std::string(skip_name_) + "> is never closed");
        if (!added_.empty()) fail("a <transChange> is never closed");
        if (out_ != &entry_.text) fail("the psalm's title is never closed");
        entry_.psalm_title = collapse_blanks(entry_.psalm_title);
        entry_.text = collapse_blanks(entry_.text);
        return std::move(entry_);
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw TextError(std::string(where_) + ": " + problem);
    }

    std::size_t read_tag(std::size_t at) {
        std::size_t end = raw_.find('>', at);
        if (end == std::string_view::npos) fail("a tag without its closing '>'");
        Tag tag = parse_tag(raw_.substr(at + 1, end - at - 1));
        if (skip_depth_ > 0)
            skip_tag(tag);
        else
            keep_tag(tag);
        return end + 1;
    }

    void skip_tag(const Tag& tag) {
        if (tag.name != skip_name_ || tag.empty) return;
        skip_depth_ += tag.closing ? -1 : 1;
    }

    void keep_tag(const Tag& tag) {
        if (drops_content(tag)) {
            if (!tag.empty) {
                skip_name_ = tag.name;
                skip_depth_ = 1;
            }
        } else if (tag.name == "title") {
            psalm_title_tag(tag);
        } else if (tag.name == "transChange") {
            added_words_tag(tag);
        } else if (separates_words(tag.name)) {
            *out_ += ' ';
        }
    }

    void psalm_title_tag(const Tag& tag) {
        if (tag.empty) return;
        if (tag.closing == (out_ == &entry_.text)) fail("a psalm's title out of place");
        out_ = tag.closing ? &entry_.text : &entry_.psalm_title;
        *out_ += ' ';
    }

    // Added words are bracketed tightly: "[even]", never "[ even ]".
    void added_words_tag(const Tag& tag) {
        if (tag.empty) return;
        if (!tag.closing) {
            added_.push_back({tag.type == "added" ? out_ : nullptr, out_->size()});
            return;
        }
        if (added_.empty()) fail("a </transChange> without its start");
        auto [buffer, start] = added_.back();
        added_.pop_back();
        if (buffer == nullptr) return;
        std::size_t first = buffer->find_first_not_of(' ', start);
        if (first == std::string::npos) fail("added words without any text");
        buffer->insert(buffer->find_last_not_of(' ') + 1, "]");
        buffer->insert(first, "[");
    }

    // The module keeps a few character styles of its source in the text
    // itself, such as "\nd " before the divine name and "\+nd*" after it;
    // the markup around them already says the same. The marker goes, and
    // with it the blank that would be left doubled or before punctuation:
    // the one after an opening marker, the one before a closing marker.
    // Gives the position after the marker; a backslash that opens no marker
    // is refused as markup.
    std::size_t read_style_marker(std::size_t at) {
        std::size_t end = at + 1;
        if (end < raw_.size() && raw_[end] == '+') ++end;
        std::size_t name = end;
        while (end < raw_.size() && is_ascii_letter_or_digit(raw_[end])) ++end;
        bool opening = end < raw_.size() && raw_[end] == ' ';
        bool closing = end < raw_.size() && raw_[end] == '*';
        if (end == name || !(opening || closing)) refuse_markup(raw_[at]);
        if (closing && !out_->empty() && out_->back() == ' ') out_->pop_back();
        return end + 1;
    }

    // Appends one character of text.
    void put(char c) {
        if (is_markup_byte(c)) refuse_markup(c);
        *out_ += c;
    }

    [[noreturn]] void refuse_markup(char c) const {
        fail(std::string("the markup character '") + c + "' after \"" + recent_text() + "\"");
    }

    // The last words written, to point at a refused character.
    std::string recent_text() const {
        std::string_view before = *out_;
        return std::string(before.substr(before.size() > 30 ? before.size() - 30 : 0));
    }

    std::size_t read_entity(std::size_t at) {
        static const std::pair<std::string_view, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (auto [name, c] : entities) {
            if (raw_.substr(at, name.size()) == name) {
                put(c);
                return at + name.size();
            }
        }
        fail("an unknown entity at \"" + std::string(raw_.substr(at, 8)) + "\"");
    }

    std::size_t read_character(std::size_t at) {
        auto byte = static_cast<unsigned char>(raw_[at]);
        if (byte >= 0x20 && byte <= 0x7E) {
            put(static_cast<char>(byte));
            return at + 1;
        }
        // The few characters outside ASCII that the text may carry, in UTF-8.
        static const std::pair<std::string_view, std::string_view> replacements[] = {
            {"\xE2\x80\x98", "'"}, {"\xE2\x80\x99", "'"},  // single quotes
            {"\xE2\x80\x9C", "\""}, {"\xE2\x80\x9D", "\""},  // double quotes
            {"\xC2\xB6", ""},                               // paragraph mark
        };
        for (auto [from, to] : replacements) {
            if (raw_.substr(at, from.size()) == from) {
                *out_ += to;
                return at + from.size();
            }
        }
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        std::string bytes;
        for (unsigned char c : raw_.substr(at, length)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s%02Xh", bytes.empty() ? "" : " ", c);
            bytes += hex;
        }
        fail("bytes " + bytes + " outside 20h-7Eh after \"" + recent_text() + "\"");
    }

    std::string_view raw_;
    std::string_view where_;
    EntryText entry_;
    std::string* out_ = &entry_.text;  // where the psalm title's text or the verse's goes
    // Open transChange elements: the buffer and position where each began,
    // with no buffer for those that are not bracketed.
    std::vector<std::pair<std::string*, std::size_t>> added_;
    std::string_view skip_name_;
    int skip_depth_ = 0;
};

}  // namespace

EntryText entry_text(std::string_view raw, std::string_view where) {
    return EntryReader(raw, where).run();
}

ChapterText chapter_text(std::string_view book, int chapter,
                         const std::vector<std::string>& entries) {
    ChapterText result{std::string(book), chapter, {}};
    std::string psalm_title;
    for (std::size_t verse = 0; verse < entries.size(); ++verse) {
        std::string where = result.book + " " + std::to_string(chapter) + ":" +
                            std::to_string(verse);
        EntryText entry = entry_text(entries[verse], where);
        if (!entry.psalm_title.empty()) {
            if (verse > 1 || !psalm_title.empty())
                throw TextError(where + ": a psalm's title after the start of verse 1");
            psalm_title = std::move(entry.psalm_title);
        }
        if (verse == 0) {
            if (!entry.text.empty())
                throw TextError(where + ": text before verse 1: \"" + entry.text + "\"");
            continue;
        }
        if (entry.text.empty()) throw TextError(where + ": a verse without text");
        if (verse == 1 && !psalm_title.empty()) entry.text = psalm_title + " " + entry.text;
        result.verses.push_back({static_cast<int>(verse), std::move(entry.text)});
    }
    return result;
}

}  // namespace documents
