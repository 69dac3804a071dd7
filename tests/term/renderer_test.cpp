// The renderer against a small terminal: after every frame the terminal
// shows exactly the PC's cells, only changed cells are sent, and no byte of
// the screen goes out as a control.
#include <gtest/gtest.h>

#include <random>
#include <string.h>

#include "cp437.h"
#include "renderer.h"
#include "vt_screen.h"

namespace {

using term::GlyphSet;
using term::ScreenImage;
using term::ScreenRenderer;
using term_test::VtScreen;

// The screen each test wants to see, in the layout of PC text memory: row by row, a character byte
// followed by its attribute byte. A new one is blank, white on blue, with the cursor hidden.
struct Pc {
    uint8_t cells[term::screen_bytes];
    uint8_t cursor_row = 0, cursor_column = 0;
    bool cursor_visible = false;
    uint8_t border = 1;

    Pc() { fill(0x20, 0x1F); }
    void fill(uint8_t character, uint8_t attribute) {
        // 80 x 25 = 2000 cells of two bytes, so screen_bytes has to hold at least 4000.
        for (int i = 0; i < 2000; ++i) {
            cells[i * 2] = character;
            cells[i * 2 + 1] = attribute;
        }
    }
    void put(int row, int column, uint8_t character, uint8_t attribute) {
        // Row 5, column 10 is cell 410: character at byte 820, attribute at 821. Nothing is
        // range-checked, and a column past 79 lands in the next row.
        cells[(row * 80 + column) * 2] = character;
        cells[(row * 80 + column) * 2 + 1] = attribute;
    }
    void text(int row, int column, const char* s, uint8_t attribute) {
        for (; *s; ++s, ++column) put(row, column, static_cast<uint8_t>(*s), attribute);
    }
    ScreenImage image() const { return ScreenImage{cells, cursor_row, cursor_column, cursor_visible, border}; }
};

// These three bytes draw no ink, so their foreground colour cannot be seen and expect_shows leaves
// it unchecked.
bool is_blank(uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

// Every cell of the terminal against the PC; a blank shows only its
// background.
void expect_shows(const VtScreen& vt, const Pc& pc, const char* when, GlyphSet glyphs = GlyphSet::utf8) {
    // The ASSERTs here end this helper, not the test that called it; a caller that loops has to
    // ask HasFatalFailure itself.
    ASSERT_TRUE(vt.problems().empty()) << when << ": " << vt.problems().front();
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            uint8_t character = pc.cells[(row * 80 + column) * 2];
            uint8_t attribute = pc.cells[(row * 80 + column) * 2 + 1];
            const term_test::VtCell& cell = vt.at(row, column);
            // A blank is expected as a plain space in both glyph sets, whatever character the
            // tables give for 00h or FFh.
            char32_t expected = is_blank(character)              ? U' '
                                : glyphs == GlyphSet::ascii ? static_cast<char32_t>(term::cp437_ascii(character))
                                                            : term::cp437_character(character);
            // A no-break space looks the same as a space, so the terminal may hold either one.
            char32_t shown = cell.character == U'\u00A0' ? U' ' : cell.character;
            ASSERT_EQ(shown, expected) << when << " at " << row << "," << column;
            ASSERT_EQ(cell.background, term_test::background_code(attribute)) << when << " at " << row << "," << column;
            if (!is_blank(character)) {
                ASSERT_EQ(cell.foreground, term_test::foreground_code(attribute)) << when << " at " << row << "," << column;
            }
        }
    }
    ASSERT_EQ(vt.cursor_visible(), pc.cursor_visible) << when;
    // A hidden cursor may stand anywhere, so its place is compared only while it shows.
    if (pc.cursor_visible) {
        ASSERT_EQ(vt.cursor_row(), pc.cursor_row) << when;
        ASSERT_EQ(vt.cursor_column(), pc.cursor_column) << when;
    }
}

// Gives the bytes of this one frame, since `out` starts empty. The renderer sends differences from
// what it drew before, so its frames must all reach the same VtScreen, in order.
std::string render(ScreenRenderer& renderer, const Pc& pc) {
    std::string out;
    renderer.render(pc.image(), out);
    return out;
}

// A page of text in the viewer's colours with a status row.
Pc sample_page(int first_line) {
    Pc pc;
    // Both numbers in a row are first_line + row, so sample_page(1) is sample_page(0) moved up one
    // row, with a new row 23 and the same status row. The scroll tests rest on this.
    for (int row = 0; row < 24; ++row) {
        char line[64];
        snprintf(line, sizeof line, "%5d  And it came to pass in those days, line %d", first_line + row,
                 first_line + row);
        pc.text(row, 8, line, 0x1F);
    }
    // Stops at column 78: the last cell of the status row keeps the blue 1Fh from fill, so the row
    // ends in a change of background.
    for (int column = 0; column < 79; ++column) pc.put(24, column, ' ', 0x4E);
    pc.text(24, 1, "F1=Help \x18\x19 PgUp PgDn Home End", 0x4E);
    return pc;
}

TEST(Renderer, FirstFrameDrawsEverythingAndAnUnchangedFrameNothing) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "first frame");
    // Not even a cursor move or a colour sequence may go out when nothing changed.
    EXPECT_EQ(render(renderer, pc), "");
}

TEST(Renderer, SendsOnlyTheChangedCells) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    pc.put(5, 10, 'x', 0x1F);
    pc.put(5, 40, 'y', 0x1F);
    pc.put(20, 70, 'z', 0x4E);
    std::string out = render(renderer, pc);
    vt.feed(out);
    expect_shows(vt, pc, "three cells");
    // The count has to be of the last feed alone, as the first frame drew the whole page on the
    // same VtScreen. Writing through from column 10 to column 40 would touch the 29 cells between
    // and fail here.
    EXPECT_EQ(vt.touched_cells(), 3);
    // Bounds the sequences as well, which touch no cell and so escape the count above.
    EXPECT_LT(out.size(), 60u);
}

TEST(Renderer, AnAttributeChangeAloneIsSent) {
    // The highlight of a match changes attributes only.
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    // The + 1 picks the attribute byte; the characters stay as they are. Column 18 is the space
    // after "And": it must be sent too, because its background changes.
    for (int column = 15; column < 20; ++column) pc.cells[(3 * 80 + column) * 2 + 1] = 0x5E;
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "highlight");
    EXPECT_EQ(vt.touched_cells(), 5);
}

TEST(Renderer, EveryByteShowsAsItsGlyphAndNeverAsAControl) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc;
    // 64 values to a row fill rows 0 to 3; 9Bh (155), for example, stands at row 2, column 27.
    for (int value = 0; value < 256; ++value) pc.put(value / 64, value % 64, static_cast<uint8_t>(value), 0x1F);
    // The bytes that could act on a terminal, in a row of their own.
    const uint8_t dangerous[] = {0x1B, 0x07, 0x08, 0x0A, 0x0D, 0x9B, 0x9D, 0x7F, 0x90, 0x18, 0x1A, 0x8D};
    for (size_t i = 0; i < sizeof dangerous; ++i) pc.put(10, static_cast<int>(i), dangerous[i], 0x07);
    std::string out = render(renderer, pc);
    vt.feed(out);
    expect_shows(vt, pc, "all 256 bytes");
    // Besides the ESC of its own sequences the renderer sends no C0 byte;
    // and no C1 character, neither raw nor in UTF-8 (C2 80 to C2 9F).
    for (size_t i = 0; i < out.size(); ++i) {
        uint8_t byte = static_cast<uint8_t>(out[i]);
        EXPECT_FALSE(byte < 0x20 && byte != 0x1B) << "C0 byte " << int(byte) << " at " << i;
        // DEL lies outside the C0 range, so the check above does not catch it.
        EXPECT_NE(byte, 0x7F) << "at " << i;
        // Bytes 80h to 9Fh are ordinary continuation bytes after other leads, as in E2 94 98 for
        // U+2518; after C2 they spell a C1 character.
        if (byte == 0xC2 && i + 1 < out.size()) {
            uint8_t next = static_cast<uint8_t>(out[i + 1]);
            EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << "C1 character at " << i;
        }
    }
}

// Where the locale is not UTF-8: one printable ASCII byte for every
// character, so nothing of 80h or above goes out.
TEST(Renderer, InAsciiEveryByteGoesOutAsOnePrintableByte) {
    ScreenRenderer renderer(true, GlyphSet::ascii);
    VtScreen vt;
    Pc pc;
    for (int value = 0; value < 256; ++value) pc.put(value / 64, value % 64, static_cast<uint8_t>(value), 0x1F);
    std::string out = render(renderer, pc);
    vt.feed(out);
    expect_shows(vt, pc, "all 256 bytes in ASCII", GlyphSet::ascii);
    for (size_t i = 0; i < out.size(); ++i) {
        uint8_t byte = static_cast<uint8_t>(out[i]);
        EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte == 0x1B) << "byte " << int(byte) << " at " << i;
    }
}

TEST(Glyphs, AsciiStandInsOfAll256Bytes) {
    // Row n holds the stand-ins of bytes n*16 to n*16+15.
    const char* const expected[16] = {
        " ???????????????", "><??????^v><??^v", " !\"#$%&'()*+,-./", "0123456789:;<=>?",
        "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno", "pqrstuvwxyz{|}~?",
        "????????????????", "????????????????", "????????????????", "???|++++++|+++++",
        "++++-++++++++-++", "+++++++++++?????", "????????????????", "??????????????? ",
    };
    for (int value = 0; value < 256; ++value) {
        char stand_in = term::cp437_ascii(static_cast<uint8_t>(value));
        // The high four bits choose the string and the low four the place in it: B3h is row 11,
        // place 3, a '|'.
        EXPECT_EQ(stand_in, expected[value / 16][value % 16]) << "byte " << value;
        // No byte of displayed text may act as a control, in either set.
        EXPECT_TRUE(stand_in >= 0x20 && stand_in < 0x7F) << "byte " << value;
        EXPECT_EQ(term::cp437_glyph(static_cast<uint8_t>(value), GlyphSet::ascii), std::string(1, stand_in));
        char32_t glyph = term::cp437_character(static_cast<uint8_t>(value));
        EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << "byte " << value;
        EXPECT_EQ(term::cp437_glyph(static_cast<uint8_t>(value), GlyphSet::utf8),
                  term::cp437_utf8(static_cast<uint8_t>(value)));
    }
}

TEST(Renderer, GlyphsOfTheHelpBoxAndTheArrows) {
    EXPECT_EQ(term::cp437_utf8(0xDA), "\u250C");
    EXPECT_EQ(term::cp437_utf8(0xBF), "\u2510");
    EXPECT_EQ(term::cp437_utf8(0xC0), "\u2514");
    EXPECT_EQ(term::cp437_utf8(0xD9), "\u2518");
    EXPECT_EQ(term::cp437_utf8(0xC3), "\u251C");
    EXPECT_EQ(term::cp437_utf8(0xB4), "\u2524");
    EXPECT_EQ(term::cp437_utf8(0xC4), "\u2500");
    EXPECT_EQ(term::cp437_utf8(0xB3), "\u2502");
    EXPECT_EQ(term::cp437_utf8(0x18), "\u2191");
    EXPECT_EQ(term::cp437_utf8(0x19), "\u2193");
    EXPECT_EQ(term::cp437_utf8(0x00), " ");
    EXPECT_EQ(term::cp437_utf8(0x41), "A");
    // Each glyph is its own: typing it back gives the byte.
    for (int value = 1; value < 256; ++value) {
        // Starts at 1 because 00h shows as a space, the same as 20h, and the way back can give
        // only one of them.
        EXPECT_EQ(term::cp437_byte(term::cp437_character(static_cast<uint8_t>(value))), value) << value;
    }
}

TEST(Renderer, ColoursAreTheSixteenPcColoursWithBrightBackgrounds) {
    // The low four bits are the foreground, the high four the background. The PC has blue in bit 0
    // and red in bit 2, ANSI the reverse, so blue 1 becomes 4 and red 4 becomes 1; bit 3 moves the
    // code to 90 or 100 and up. Thus 4Eh: E is bright 6, giving 93, and 4 gives 41.
    EXPECT_EQ(term::attribute_parameters(0x1F), "97;44");   // white on blue
    EXPECT_EQ(term::attribute_parameters(0x4E), "93;41");   // yellow on red
    EXPECT_EQ(term::attribute_parameters(0x07), "37;40");   // grey on black
    EXPECT_EQ(term::attribute_parameters(0x20), "30;42");   // black on green
    EXPECT_EQ(term::attribute_parameters(0x50), "30;45");   // black on magenta
    EXPECT_EQ(term::attribute_parameters(0x06), "33;40");   // brown
    EXPECT_EQ(term::attribute_parameters(0x08), "90;40");   // dark grey
    EXPECT_EQ(term::attribute_parameters(0x9F), "97;104");  // bit 7: bright blue, not blinking
    EXPECT_EQ(term::attribute_parameters(0xF3), "36;107");
}

TEST(Renderer, AOneRowShiftUsesTheTerminalsScroll) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    Pc down = sample_page(1);
    std::string out = render(renderer, down);
    vt.feed(out);
    expect_shows(vt, down, "one line down");
    // Both numbers change in all 24 text rows, so sending the changes cell by cell would take far
    // more than this. The bound leaves room for a scroll and the text of the one opened row; the
    // status row must not move with the rest.
    EXPECT_LT(out.size(), 120u);
    // Going back shifts the other way, so the opened row is now row 0.
    Pc up = sample_page(0);
    out = render(renderer, up);
    vt.feed(out);
    expect_shows(vt, up, "one line up");
    EXPECT_LT(out.size(), 120u);
}

TEST(Renderer, CursorFollowsShapeAndPlace) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    EXPECT_FALSE(vt.cursor_visible());
    pc.cursor_visible = true;
    pc.cursor_row = 24;
    pc.cursor_column = 34;
    // No cell differs from the last frame; the cursor alone must be reason enough to send
    // something.
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "shown");
    pc.put(24, 34, '7', 0x4E);
    // As after typing a digit: the cell under the cursor is written and the cursor ends one column
    // to its right.
    pc.cursor_column = 35;
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "after an echo");
    pc.cursor_visible = false;
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "hidden again");
}

TEST(Renderer, ABorderChangeOrInvalidateRepaintsAll) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    // The clearing exit: grey on black, border black.
    pc.fill(0x20, 0x07);
    pc.border = 0;
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "cleared");
    renderer.invalidate();
    // This terminal has received none of the earlier bytes, so the next frame must bring
    // everything it needs by itself.
    VtScreen fresh;
    pc = sample_page(3);
    fresh.feed(render(renderer, pc));
    expect_shows(fresh, pc, "after invalidate");
}

// A window too small: the notice alone, and afterwards the whole page again.
TEST(Renderer, ANoticeTakesTheScreenUntilTheNextRender) {
    ScreenRenderer renderer;
    VtScreen vt;
    Pc pc = sample_page(0);
    pc.cursor_visible = true;
    pc.cursor_row = 24;
    vt.feed(render(renderer, pc));
    std::string out;
    renderer.show_notice("elm04 needs 80x25; this window is 70x20", out);
    vt.feed(out);
    ASSERT_TRUE(vt.problems().empty()) << vt.problems().front();
    std::u32string row;
    for (int column = 0; column < 39; ++column) row += vt.at(0, column).character;
    EXPECT_EQ(row, U"elm04 needs 80x25; this window is 70x20");
    // The page had text running through this column of row 0, so a space here shows that the
    // notice cleared the row beyond its own 39 characters.
    EXPECT_EQ(vt.at(0, 39).character, U' ');
    EXPECT_EQ(vt.at(1, 8).character, U' ');
    EXPECT_FALSE(vt.cursor_visible());
    // The cells are the same as before the notice. A renderer that still took them for what the
    // terminal shows would send nothing and leave the notice standing.
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "after the notice");
}

// Random frames: cell changes few and many, one-row shifts either way,
// the cursor anywhere; after each the terminal must show the frame.
void check_random_frames(bool erase_in_colour, GlyphSet glyphs = GlyphSet::utf8) {
    // The fixed seed gives the same frames on every run, so a failure named "frame 57" can be
    // repeated.
    std::mt19937 random(7);
    ScreenRenderer renderer(erase_in_colour, glyphs);
    // The terminal must be told the same as the renderer about erasing in colour, or the two would
    // disagree on what an erased cell looks like.
    VtScreen vt(80, 25, erase_in_colour);
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    const uint8_t attributes[] = {0x1F, 0x4E, 0x20, 0x50, 0x07, 0x5E, 0x9F, 0x17};
    for (int frame = 0; frame < 300; ++frame) {
        // One kind in five is a shift; kind 1 changes up to 400 cells, the other three up to 12.
        int kind = random() % 5;
        if (kind == 0) {
            bool up = random() % 2;
            if (up) {
                // A row is 160 bytes. 23 rows move within rows 0 to 23 and the status row stays;
                // source and target overlap, which memcpy would not allow.
                memmove(pc.cells, pc.cells + 160, 23 * 160);
            } else {
                memmove(pc.cells + 160, pc.cells, 23 * 160);
            }
            // The row that the shift leaves free: 23 after moving up, 0 after moving down.
            int opened = up ? 23 : 0;
            for (int c = 0; c < 80; ++c) pc.put(opened, c, static_cast<uint8_t>('a' + random() % 26), 0x1F);
        } else {
            int changes = 1 + random() % (kind == 1 ? 400 : 12);
            for (int i = 0; i < changes; ++i) {
                int cell = random() % 2000;
                // About two in three are spaces, with backgrounds of their own, so blank cells in
                // many colours come up often.
                uint8_t character = random() % 3 == 0 ? static_cast<uint8_t>(random() % 256) : ' ';
                pc.put(cell / 80, cell % 80, character, attributes[random() % 8]);
            }
        }
        pc.cursor_visible = random() % 3 == 0;
        pc.cursor_row = static_cast<uint8_t>(random() % 25);
        pc.cursor_column = static_cast<uint8_t>(random() % 80);
        vt.feed(render(renderer, pc));
        expect_shows(vt, pc, ("frame " + std::to_string(frame)).c_str(), glyphs);
        // A failed ASSERT in expect_shows returns only to this loop; without the check, every
        // later frame could report the same fault again.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Renderer, RandomChangesAlwaysShowRight) { check_random_frames(true); }

TEST(Renderer, RandomChangesShowRightInAscii) { check_random_frames(true, GlyphSet::ascii); }

TEST(Renderer, RandomChangesShowRightWithoutColouredErase) { check_random_frames(false); }

// An erase here does not paint the current background, so the blue blanks of the page, and those
// in the row a scroll opens, have to arrive as written spaces.
TEST(Renderer, WithoutColouredEraseBlanksAreWrittenOut) {
    ScreenRenderer renderer(false);
    VtScreen vt(80, 25, false);
    Pc pc = sample_page(0);
    vt.feed(render(renderer, pc));
    expect_shows(vt, pc, "first frame");
    Pc down = sample_page(1);
    vt.feed(render(renderer, down));
    expect_shows(vt, down, "one line down");
}

}  // namespace
