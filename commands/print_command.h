// marvent print: the menu's printed test and answer key without the console, for scripts and for
// printing from a desktop. Every question of the file, the same layout and pages; text (as a printout
// file receives it) on standard output or in a file, or a PDF for an output named *.pdf.
#pragma once

#include <string>
#include <vector>

#include "commands/command_registry.h"
#include "quiz/page_layout.h"

namespace marvent {

CommandEntry printCommand();

enum class PrintWhat { Test, Key, Both };

// The printout as text: the code page's glyphs in UTF-8, CR LF line ends, and one form feed between the
// test and the key.
std::string printoutText(const std::vector<PrintedPage>& test, const std::vector<PrintedPage>& key,
                         PrintWhat what);

}  // namespace marvent
