// The terminal's key sequences as the DOS key bytes that the viewer reads,
// whole and split at every byte.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "input_decoder.h"
#include "pc.h"

namespace {

using term::InputEvent;
using term::KeyDecoder;

// The key bytes of the events, and the mouse reports written as "M b,x,y"
// or "m b,x,y".
std::string describe(const std::deque<InputEvent>& events) {
    std::string text;
    char piece[32];
    for (const InputEvent& event : events) {
        // The blank goes before every piece but the first, so the text has none at its end and can
        // be compared directly with the table.
        if (!text.empty()) text += ' ';
        if (event.kind == InputEvent::Kind::key) {
            // The scan code flag does not show here: an extended Up and a plain 00 followed by 48
            // both read "00 48". The last test checks the flag itself.
            snprintf(piece, sizeof piece, "%02X", event.key);
        } else {
            snprintf(piece, sizeof piece, "%c%u,%u,%u", event.mouse.release ? 'm' : 'M', event.mouse.button,
                     event.mouse.column, event.mouse.row);
        }
        text += piece;
    }
    return text;
}

// Decodes the bytes in one piece, and expires a sequence left open, as the
// terminal's reader does after its short wait.
std::string decode(const std::string& bytes) {
    KeyDecoder decoder;
    std::deque<InputEvent> events;
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), events);
    // A lone Esc could still begin a sequence, so feed holds it back and only this call gives it
    // out as 1B.
    decoder.expire(events);
    return describe(events);
}

// The same bytes one at a time, as a slow line or a split read gives them.
std::string decode_bytewise(const std::string& bytes) {
    KeyDecoder decoder;
    std::deque<InputEvent> events;
    for (char c : bytes) {
        uint8_t byte = static_cast<uint8_t>(c);
        // The decoder has to carry a half-read sequence from one call to the next. Expiring only
        // after the loop keeps the gaps between bytes from closing it early.
        decoder.feed(&byte, 1, events);
    }
    decoder.expire(events);
    return describe(events);
}

// `bytes` is a std::string so that it can hold 00h, given an explicit length; `keys` is written in
// the form that describe() returns.
struct KeyCase {
    const char* what;
    std::string bytes;
    const char* keys;
};

// All three table tests read these cases, and the stream test also joins neighbours, so a case
// that leaves a sequence open affects the one after it. Literals such as "\x1b" "f" are split
// because a hex escape would take the f as another digit. In "Esc Esc Up" the first Esc comes out
// as 1B and the second opens the sequence that gives 00 48.
const std::vector<KeyCase> key_cases = {
    {"letters and digits", "aZ09", "61 5A 30 39"},
    {"Enter", "\r", "0D"},
    {"Backspace as DEL", "\x7f", "08"},
    {"Backspace as BS", "\x08", "08"},
    {"a lone Esc", "\x1b", "1B"},
    {"Ctrl-C stays 03h", "\x03", "03"},
    {"NUL is the extended Ctrl-@", std::string("\0", 1), "00 03"},
    {"xterm Up", "\x1b[A", "00 48"},
    {"xterm Down", "\x1b[B", "00 50"},
    {"xterm Right, Left", "\x1b[C\x1b[D", "00 4D 00 4B"},
    {"application Up, Down", "\x1bOA\x1bOB", "00 48 00 50"},
    {"Home and End as letters", "\x1b[H\x1b[F\x1bOH\x1bOF", "00 47 00 4F 00 47 00 4F"},
    {"Home and End as numbers", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "00 47 00 4F 00 47 00 4F"},
    {"PgUp, PgDn", "\x1b[5~\x1b[6~", "00 49 00 51"},
    {"Insert, Delete", "\x1b[2~\x1b[3~", "00 52 00 53"},
    {"F1-F4, xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", "00 3B 00 3C 00 3D 00 3E"},
    {"F1-F5, vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "00 3B 00 3C 00 3D 00 3E 00 3F"},
    {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "00 40 00 41 00 42 00 43 00 44"},
    {"F11, F12", "\x1b[23~\x1b[24~", "00 85 00 86"},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "00 3B 00 3C 00 3D 00 3E 00 3F"},
    {"modifiers are dropped", "\x1b[1;5A\x1b[6;2~\x1b[1;2P", "00 48 00 51 00 3B"},
    {"Alt-F and Alt-H", "\x1b" "f\x1bh", "00 21 00 23"},
    {"Alt-F and Alt-H in upper case", "\x1b" "F\x1bH", "00 21 00 23"},
    {"other Alt letters and digits", "\x1bq\x1bz\x1b" "1\x1b" "0", "00 10 00 2C 00 78 00 81"},
    {"Shift-Tab", "\x1b[Z", "00 0F"},
    {"Esc, then a blank", "\x1b ", "1B 20"},
    {"Esc twice", "\x1b\x1b", "1B 1B"},
    {"Esc Esc Up", "\x1b\x1b[A", "1B 00 48"},
    {"unknown sequences are swallowed", "\x1b[99~\x1b[?1;2c\x1b[200~x", "78"},
    {"a control abandons a sequence", "\x1b[1\r", "0D"},
    {"keypad Enter", "\x1bOM", "0D"},
    {"UTF-8 text in code page 437", "\xc3\xa9\xe2\x94\x80\xce\xb1", "82 C4 E0"},
    {"UTF-8 without a glyph is dropped", "\xe4\xb8\xad" "a", "61"},
    {"a stray continuation byte is dropped", "\x80" "a", "61"},
    {"an overlong sequence is swallowed", "\x1b[" + std::string(80, '1') + "~b", "62"},
    {"ESC [ cut short", "\x1b[", "1B 5B"},
    {"ESC O cut short is Alt-O", "\x1bO", "00 18"},
    {"a mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", "M0,10,5 m0,10,5"},
    {"a mouse report among keys", "a\x1b[<2;1;1Mb", "61 M2,1,1 62"},
    {"a broken mouse report is dropped", "\x1b[<0;10M\x1b[<;1;1M\x1b[<0;1;1;1Mc", "63"},
};

// Cases that end open are settled by the expiry in decode(): ESC [ falls back to its two bytes, 1B
// 5B, while ESC O becomes Alt-O, 00 18.
TEST(KeyDecoder, SequencesGiveDosKeyBytes) {
    for (const KeyCase& c : key_cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
    }
}

// Holds the decoder to the same answers when each escape sequence, UTF-8 character and mouse
// report arrives in single bytes.
TEST(KeyDecoder, SplitReadsGiveTheSameKeys) {
    for (const KeyCase& c : key_cases) {
        EXPECT_EQ(decode_bytewise(c.bytes), c.keys) << c.what;
    }
}

TEST(KeyDecoder, SplitAtEveryPointInOneStream) {
    std::string stream;
    std::string expected;
    for (const KeyCase& c : key_cases) {
        // Cases that end open only close when they expire.
        if (c.bytes.empty() || c.bytes.back() == '\x1b' || c.bytes == "\x1b[" || c.bytes == "\x1bO") continue;
        // Only cases that close by themselves get this far, so the joined stream needs no expiry
        // and each case starts with no sequence pending.
        stream += c.bytes;
        // Adds the blank that describe() puts between events; a case without keys would add none,
        // as it leaves no event to separate.
        if (!expected.empty() && c.keys[0] != '\0') expected += ' ';
        expected += c.keys;
    }
    // Both ends are included, so at split 0 and at the full size one of the two feeds is empty and
    // must change nothing. The decoder is new each time, so no split inherits state from the one
    // before.
    for (size_t split = 0; split <= stream.size(); ++split) {
        KeyDecoder decoder;
        std::deque<InputEvent> events;
        decoder.feed(reinterpret_cast<const uint8_t*>(stream.data()), split, events);
        decoder.feed(reinterpret_cast<const uint8_t*>(stream.data()) + split, stream.size() - split, events);
        // An assertion that stops the test, as one fault could otherwise be reported again for
        // many splits.
        ASSERT_EQ(describe(events), expected) << "split at " << split;
    }
}

// Walks PgDn, ESC [ 6 ~, byte by byte: the decoder waits from the Esc until the ~ closes the
// sequence, and a plain letter never makes it wait.
TEST(KeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
    KeyDecoder decoder;
    std::deque<InputEvent> events;
    auto feed = [&](const char* bytes) {
        // strlen ends at the first zero byte, so this helper cannot feed a NUL.
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes), strlen(bytes), events);
    };
    feed("a");
    EXPECT_FALSE(decoder.waiting_for_more());
    feed("\x1b");
    EXPECT_TRUE(decoder.waiting_for_more());
    feed("[");
    EXPECT_TRUE(decoder.waiting_for_more());
    feed("6");
    EXPECT_TRUE(decoder.waiting_for_more());
    feed("~");
    EXPECT_FALSE(decoder.waiting_for_more());
    // The events gather over all the feeds: 61 from the letter, then 00 51 from the finished
    // sequence.
    EXPECT_EQ(describe(events), "61 00 51");
}

TEST(KeyDecoder, ScanCodesAreMarkedAsSuch) {
    KeyDecoder decoder;
    std::deque<InputEvent> events;
    // Ctrl-@ gives the scan code 03h, which must not pass for Ctrl-C.
    uint8_t bytes[] = {0x00, pc::scan::ctrl_at};
    // Two bytes give three events: the NUL becomes 00 and the scan code 03, and the second byte a
    // plain 03. The last two share a key value, so only the flag tells them apart.
    decoder.feed(bytes, 2, events);
    // Must stop the test on a wrong count, because the lines below index the events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(events[0].scan_code);
    EXPECT_TRUE(events[1].scan_code);
    EXPECT_EQ(events[1].key, pc::scan::ctrl_at);
    EXPECT_FALSE(events[2].scan_code);
    EXPECT_EQ(events[2].key, 0x03);
}

}  // namespace
