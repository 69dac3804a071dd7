// The check that every document passes before it is written: the limits of
// a stored line and of a document, and the shape that the viewer's chapter
// jump and the reader rely on (date line, blank lines, headings, verses
// numbered from 1 without a gap, as many verses as the plan gives).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "layout.h"
#include "reading_plan.h"

namespace documents {

struct DocumentFault {
    int day;
    std::size_t line;     // index from 0, the date line being line 0
    std::string problem;  // what is wrong, in a few words
};

// "April 4, line 17: <problem>".
std::string describe(const DocumentFault& fault);

// Every fault of the document, in the order of its lines; empty when the
// document may be written. Once the document's shape is lost (a heading or
// blank line missing where one must stand) the rest of the shape is not
// judged, but every line is still held to the limits.
std::vector<DocumentFault> check_document(const PlannedDay& plan, const Document& lines);

}  // namespace documents
