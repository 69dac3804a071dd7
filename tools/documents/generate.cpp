// Writes the thirty documents, ELM01.DOC to ELM30.DOC, into a directory,
// from the King James text of the SWORD module engKJV2006eb. Every document
// is checked before anything is written; one that breaks a limit is named
// with its day and line, and then no file is written at all. The thirty
// files are replaced together or not at all: a full disk or a file-size
// limit leaves every one as it was.
//
//     elm_documents OUTPUT_DIRECTORY
//
// Exit status: 0 when all thirty are written, 1 when the text or a document
// is refused or a file cannot be written, 2 when the module is not
// installed.

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "check.h"
#include "layout.h"
#include "reading_plan.h"
#include "tool_io.h"
#include "verse_text.h"

namespace {

constexpr const char* module_name = "engKJV2006eb";

// The module's own (OSIS) names of the books. The lookup goes by the English
// name, "1 Samuel" for the heading's "1.Samuel", and the OSIS name confirms
// that the module understood it as that book.
struct BookName {
    std::string_view heading;
    std::string_view osis;
};
constexpr BookName book_names[] = {
    {"Judges", "Judg"},     {"Ruth", "Ruth"},         {"1.Samuel", "1Sam"},
    {"2.Samuel", "2Sam"},   {"1.Chronicles", "1Chr"}, {"Psalms", "Ps"},
    {"Matthew", "Matt"},    {"2.Corinthians", "2Cor"},
};

std::string_view osis_book(std::string_view heading) {
    for (const BookName& name : book_names)
        if (name.heading == heading) return name.osis;
    throw documents::TextError("no module name for the book " + std::string(heading));
}

// The raw entries of one chapter, from its introduction (verse 0) to its
// last verse as the module's versification counts them.
std::vector<std::string> raw_entries(sword::SWModule& module,
                                     const documents::PlannedChapter& chapter) {
    std::string book(chapter.book);
    for (char& c : book)
        if (c == '.') c = ' ';
    std::string reference = book + " " + std::to_string(chapter.chapter) + ":1";
    sword::VerseKey key;
    key.setIntros(true);
    key.setText(reference.c_str());
    if (key.popError() != 0 || key.getChapter() != chapter.chapter ||
        osis_book(chapter.book) != key.getOSISBookName())
        throw documents::TextError("the module does not know " + reference);

    std::vector<std::string> entries;
    for (int verse = 0; verse <= key.getVerseMax(); ++verse) {
        key.setVerse(verse);
        module.setKey(key);
        entries.emplace_back(module.getRawEntry());
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: elm_documents OUTPUT_DIRECTORY\n";
        return 1;
    }
    sword::SWMgr manager;
    sword::SWModule* module = manager.getModule(module_name);
    if (module == nullptr) {
        std::cerr << "elm_documents: the SWORD module " << module_name
                  << " is not installed\n";
        return 2;
    }

    std::vector<std::string> stored_documents;
    bool refused = false;
    try {
        for (const documents::PlannedDay& day : documents::reading_plan()) {
            std::vector<documents::ChapterText> chapters;
            for (const documents::PlannedChapter& chapter : day.chapters)
                chapters.push_back(documents::chapter_text(chapter.book, chapter.chapter,
                                                           raw_entries(*module, chapter)));
            documents::Document lines = documents::lay_out_day(day.day, chapters);
            auto faults = documents::check_document(day, lines);
            for (const documents::DocumentFault& fault : faults)
                std::cerr << "elm_documents: " << documents::describe(fault) << "\n";
            if (faults.empty())
                stored_documents.push_back(documents::encode_document(lines));
            else
                refused = true;
        }
    } catch (const documents::TextError& error) {
        std::cerr << "elm_documents: " << error.what() << "\n";
        return 1;
    }
    if (refused) {
        std::cerr << "elm_documents: documents refused, nothing written\n";
        return 1;
    }

    std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    std::vector<elm_tools::OutputFile> outputs;
    for (std::size_t index = 0; index < stored_documents.size(); ++index) {
        int day = documents::reading_plan()[index].day;
        outputs.push_back({(directory / documents::document_file_name(day)).string(), stored_documents[index]});
    }
    std::string problem = elm_tools::write_all_or_none(outputs);
    if (!problem.empty()) {
        std::cerr << "elm_documents: " << problem << "; no document written\n";
        return 1;
    }
    return 0;
}
