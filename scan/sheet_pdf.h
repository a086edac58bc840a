// An answer sheet's page drawn on a page of a PDF document: the corner marks, the QR code with its text,
// the subject and version in words, the student number (write-in boxes over columns of bubbles 0 to 9)
// and a line for the name, and a row per question: its number, then one bubble per choice with its letter
// inside as real text.
#pragma once

#include <string>
#include <vector>

#include "pdf/pdf_document.h"
#include "scan/sheet_payload.h"

namespace marvent {

struct SheetPage {
    SheetId id;
    std::string subject;       // UTF-8; none when empty
    std::vector<int> choices;  // per question on the page, 2 to 5
};

// Draws `page` on a new page of `document`; false and the reason when the QR code cannot be made.
bool drawSheetPage(PdfDocument& document, const SheetPage& page, std::string& error);

}  // namespace marvent
