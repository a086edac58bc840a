// KEYS.CSV: the key of every version of a test in one sheet, for grading by hand or by machine. One row
// per question per version: its place in that version, its number in the file, its master number, the
// right letter in that version, and the file's letters in the version's order when the choices moved.
#pragma once

#include <string>

#include "quiz/versions.h"

namespace marvent {

// "version,position,question,master,answer,choices" and its CR LF.
std::string versionKeysHeading();
// The rows of one version (UTF-8, CR LF).
std::string versionKeyRows(const Version& version);

}  // namespace marvent
