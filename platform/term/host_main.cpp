// One elmNN program: the viewer with the document that the build embedded.
#include "reading.h"

extern const int elm_document_day;
extern const uint16_t elm_document_lines;
extern const size_t elm_document_size;
extern const uint8_t elm_document[];

int main(int argc, char** argv) {
    term::run_reading(argc, argv,
                      term::EmbeddedDocument{elm_document_day, elm_document_lines, elm_document, elm_document_size});
}
