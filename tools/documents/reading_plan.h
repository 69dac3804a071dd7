// The thirty days of April and the chapters that each day's document
// carries, in the order in which the document shows them. The verse counts
// are part of the plan: a document whose chapter has another number of
// verses is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace documents {

struct PlannedChapter {
    std::string_view book;  // as the headings spell it, e.g. "1.Samuel"
    int chapter;
    int verses;
};

struct PlannedDay {
    int day;  // of April, 1 to 30; document ELMnn carries day nn
    std::vector<PlannedChapter> chapters;
};

// Days 1 to 30, in order.
const std::vector<PlannedDay>& reading_plan();

// The file that holds a day's stored document: "ELM04.DOC" for day 4.
std::string document_file_name(int day);

}  // namespace documents
