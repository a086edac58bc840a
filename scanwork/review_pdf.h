// REVIEW.pdf: every flagged question and student number of a batch, with its row as scanned, what was
// read and why it needs a person; the pages that could not be read at the end.
#pragma once

#include <string>
#include <vector>

#include "pdf/pdf_document.h"
#include "scanwork/sheet_rows.h"

namespace marvent {

bool reviewPdf(const PdfInfo& info, const std::vector<SheetRow>& rows, const std::vector<PageResult>& pages,
               std::string& bytes, std::string& error);

}  // namespace marvent
