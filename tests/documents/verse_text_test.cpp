// From raw entries in the module's markup to the plain text of a verse, on
// entries shaped like the module's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verse_text.h"

namespace {

using documents::entry_text;
using documents::TextError;

// Blanks just inside an added group move outside its brackets, so " a city " before "of" becomes
// "[a city] of". A style marker takes the blank after it along, and a closing tag without its
// opening one, as after "LORD", is passed over.
TEST(EntryText, KeepsTheWordsAndDropsTheMarkup) {
    // The literal before "Come" is split on purpose: a hex escape takes in every hex digit that
    // follows, so \x9C and the C of "Come" would run together into one escape.
    const std::pair<std::string, std::string> cases[] = {
        // Added words in brackets, tight around their text, nested markup inside.
        {"The <w lemma=\"strong:H0410\">mighty</w> God, <transChange type=\"added\">even"
         "</transChange> the <divineName><w lemma=\"strong:H3068\">LORD</w></divineName>,",
         "The mighty God, [even] the LORD,"},
        {"from Philippi, <transChange type=\"added\"> a <seg type=\"x-nested\">city</seg> "
         "</transChange>of Macedonia",
         "from Philippi, [a city] of Macedonia"},
        {"<transChange type=\"added\"><w lemma=\"strong:G2076\">it to be so</w></transChange>.",
         "[it to be so]."},
        // The paragraph mark and milestones go; footnotes go with their text.
        {"<div type=\"x-milestone\" subType=\"x-preverse\" eID=\"pv1092\"/>\xC2\xB6 And it came"
         " to pass<note placement=\"foot\"><reference type=\"annotateRef\">11.4 </reference>"
         "in process\xE2\x80\xA6: Heb. after days</note> <l eID=\"gen3356\" level=\"1\"/>",
         "And it came to pass"},
        // Red-letter words keep their text; line breaks separate words.
        {"<q marker=\"\" who=\"Jesus\">Blessed <w>are</w></q><lb type=\"x-p\"/>the poor",
         "Blessed are the poor"},
        // The book's closing subscription is no verse text.
        {"<w>Amen</w>. <chapter eID=\"2Cor.13\"/> <title>The second <transChange type=\"added\">"
         "epistle</transChange> to the Corinthians</title> <div type=\"book\"/>",
         "Amen."},
        // Typographic quotes become ASCII; entities are decoded.
        {"<w>Gilead\xE2\x80\x99s</w> wife, \xE2\x80\x98Go\xE2\x80\x99 and \xE2\x80\x9C" "Come\xE2\x80\x9D"
         " &quot;so&apos;",
         "Gilead's wife, 'Go' and \"Come\" \"so'"},
        // Character-style markers left in the text go with the blank they
        // would leave, opening and closing, nested or not.
        {"And the \\nd <w lemma=\"strong:H3068\">LORD</w></divineName> called Samuel",
         "And the LORD called Samuel"},
        {"the <divineName>LORD\\+nd*, and before", "the LORD, and before"},
        {"unto the \\+nd LORD \\nd*; and \\qt1 Amen\\qt1*", "unto the LORD; and Amen"},
    };
    for (const auto& [raw, text] : cases) {
        documents::EntryText entry = entry_text(raw, "Judges 11:4");
        EXPECT_EQ(entry.text, text) << raw;
        // Holds for the closing subscription too: its <title> has no psalm type, so its words are
        // dropped and must not turn up here.
        EXPECT_EQ(entry.psalm_title, "") << raw;
    }
}

// The type "psalm" is what marks the title. Its text goes through the same mapping as a verse, so
// the added word gets its brackets, and the blank between the title and the verse is left out of
// both.
TEST(EntryText, SetsThePsalmsTitleApart) {
    documents::EntryText entry = entry_text(
        "<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv2807\"/><title canonical=\"true\""
        " type=\"psalm\">A <w lemma=\"strong:H4210\">Psalm</w> of <transChange type=\"added\">"
        "Asaph</transChange>.</title> <lg sID=\"gen3355\"/>The <w>mighty</w> God",
        "Psalms 50:1");
    EXPECT_EQ(entry.psalm_title, "A Psalm of [Asaph].");
    EXPECT_EQ(entry.text, "The mighty God");
}

// Anything that the mapping does not name is refused with the verse, never
// passed on or left out.
TEST(EntryText, RefusesWhatItCannotMapNamingTheVerse) {
    // The ellipsis refused here passes in a footnote, whose text is dropped before it matters.
    // Tabs and line ends are refused as well, not turned into blanks. Entities are decoded before
    // the characters are judged, so &amp; fails as '&', while &nbsp; is not known at all. A marker
    // such as \nd needs a blank or an asterisk after it; at the end of the text or right before a
    // tag it is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"whatsoever\xE2\x80\xA6 cometh", "Judges 11:31: bytes E2h 80h A6h outside 20h-7Eh"},
        {"caf\xC3\xA9", "Judges 11:31: bytes C3h A9h outside 20h-7Eh after \"caf\""},
        {"a\tb", "Judges 11:31: bytes 09h outside 20h-7Eh"},
        {"line\nend", "Judges 11:31: bytes 0Ah outside 20h-7Eh"},
        {"del\x7F", "Judges 11:31: bytes 7Fh outside 20h-7Eh"},
        {"&nbsp;", "Judges 11:31: an unknown entity"},
        // Markup that no reading accounts for, as a byte or as an entity.
        {"the \\ LORD", "Judges 11:31: the markup character '\\' after \"the \""},
        {"the \\nd", "Judges 11:31: the markup character '\\' after \"the \""},
        {"the \\nd<w>LORD</w>", "Judges 11:31: the markup character '\\'"},
        {"the \\*LORD", "Judges 11:31: the markup character '\\'"},
        {"ye &amp; they", "Judges 11:31: the markup character '&' after \"ye \""},
        {"a &lt;b", "Judges 11:31: the markup character '<'"},
        {"a &gt;b", "Judges 11:31: the markup character '>'"},
        {"<w>a</w>{b}", "Judges 11:31: the markup character '{' after \"a\""},
        {"a}", "Judges 11:31: the markup character '}'"},
        {"a|b", "Judges 11:31: the markup character '|'"},
        {"a~b", "Judges 11:31: the markup character '~'"},
        {"a^b", "Judges 11:31: the markup character '^'"},
        {"a_b", "Judges 11:31: the markup character '_'"},
        {"a`b", "Judges 11:31: the markup character '`'"},
        {"a@b", "Judges 11:31: the markup character '@'"},
        {"a#b", "Judges 11:31: the markup character '#'"},
        {"a$b", "Judges 11:31: the markup character '$'"},
        {"a%b", "Judges 11:31: the markup character '%'"},
        {"a*b", "Judges 11:31: the markup character '*'"},
        {"a=b", "Judges 11:31: the markup character '='"},
        {"<title type=\"psalm\">A *Psalm</title>", "Judges 11:31: the markup character '*' after \" A \""},
        {"<w lemma=\"x\"", "Judges 11:31: a tag without its closing '>'"},
        {"<transChange type=\"added\">even", "Judges 11:31: a <transChange> is never closed"},
        {"<transChange type=\"added\"> </transChange>", "Judges 11:31: added words without any text"},
        {"<note>open", "Judges 11:31: a <note> is never closed"},
        {"<title type=\"psalm\">A Psalm", "Judges 11:31: the psalm's title is never closed"},
    };
    for (const auto& [raw, message] : cases) {
        try {
            entry_text(raw, "Judges 11:31");
            // Reached when nothing was thrown, which would mean that the bad entry had passed.
            ADD_FAILURE() << "accepted " << raw;
        } catch (const TextError& error) {
            // Compares the beginning of the message, so a case may leave out the "after ..." part
            // that quotes the text before the fault.
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
}

// Shared by the chapter tests below, which put it in front of an entry to see where a title is
// allowed.
const std::string psalm_title =
    "<title canonical=\"true\" type=\"psalm\">A Psalm of David.</title>";

// An entry's index is its verse number, and entry 0 holds what comes before verse 1. Three entries
// therefore give two verses, numbered 1 and 2.
TEST(ChapterText, OpensVerse1WithThePsalmsTitle) {
    // The title may stand in entry 0, ahead of the verse, or at the head of entry 1; both have to
    // give the same verse 1.
    for (std::size_t title_in : {0, 1}) {
        std::vector<std::string> entries = {"<chapter n=\"142\" sID=\"Ps.142\"/>",
                                            "I cried unto the LORD", "I poured out"};
        // The chapter's own marker stays in entry 0 in both rounds and adds no text to verse 1.
        entries[title_in] = psalm_title + " " + entries[title_in];
        documents::ChapterText chapter = documents::chapter_text("Psalms", 142, entries);
        // Stops here on a wrong count, since the checks below index the first two verses.
        ASSERT_EQ(chapter.verses.size(), 2u);
        EXPECT_EQ(chapter.verses[0].number, 1);
        // One blank joins title and verse, also when the two come from different entries.
        EXPECT_EQ(chapter.verses[0].text, "A Psalm of David. I cried unto the LORD");
        EXPECT_EQ(chapter.verses[1].number, 2);
        EXPECT_EQ(chapter.verses[1].text, "I poured out");
    }
}

// The number after the colon is the index of the entry at fault, so text in entry 0 is reported as
// 9:0. An empty entry 0 is accepted, as the first and third cases get past it to fail at entry 2,
// but a verse has to keep some text once its notes are dropped.
TEST(ChapterText, RefusesTextOutOfPlace) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"", "one", psalm_title + " two"}, "Psalms 9:2: a psalm's title after the start of verse 1"},
        {{"Before", "one"}, "Psalms 9:0: text before verse 1"},
        {{"", "one", "<note>only a note</note>"}, "Psalms 9:2: a verse without text"},
    };
    for (const auto& [entries, message] : cases) {
        try {
            documents::chapter_text("Psalms", 9, entries);
            // Names the expected message, since the entries are a list and cannot be streamed as
            // they are.
            ADD_FAILURE() << "accepted " << message;
        } catch (const TextError& error) {
            // Matching from position 0 also holds the reference at the front, which chapter_text
            // has to build from the book, the chapter and the index.
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
}

}  // namespace
