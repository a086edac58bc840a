// The sitting folder that students sit a test from: the questions of each version with no answer letter,
// no grade record and nothing else of the teacher's file beyond the text a student sees, a manifest
// (SITTING.TXT) and the drop folder answers/ that each hand-in adds one file to. The folder is tied to the
// teacher's file by a digest of this key-free content only, which a student could compute as well and
// which so tells nothing of the key; a random id tells one sitting of the same questions from another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question.h"

namespace marvent {

inline constexpr const char* kManifestName = "SITTING.TXT";
inline constexpr const char* kDropFolder = "answers";
// rwx for the teacher, -wx for everyone else: a student adds a file but lists none; the sticky bit keeps
// each file to its owner; the set-group bit gives every new file the folder's group, the teacher's own, so
// that the teacher can read the files (0640) that students' accounts own.
inline constexpr unsigned kDropFolderMode = 03733;
inline constexpr unsigned kAnswerFileMode = 0640;

struct SittingManifest {
    std::string id;       // 32 hexadecimal digits, drawn for the sitting
    std::string content;  // the SHA-256 of the key-free question files (sittingContent)
    int questions = 0;
    int minutes = 0;            // the time limit; 0 for none
    std::vector<int> versions;  // 0 (the file's own order), then 1, 2, ... with keys
    std::string kioskAccount;   // the account a kiosk sits under, whose many names are expected
    std::string kioskCode;      // the teacher's code as crypto_pwhash_str made it; empty for none
};

// "VERSION-00.DAT" for the file's own order, "VERSION-07.DAT" for version 7.
std::string versionFileName(int version);

// `quiz` as a student may see it: the lines and master numbers of its questions, every other field
// blank (answers, references, the grade record, the header's and the end record's leftovers, the bytes
// after the end).
Quiz keyFree(const Quiz& quiz);

// The digest of a sitting's key-free question files: their version numbers and bytes, in the order of
// the versions.
std::string sittingContent(const std::vector<int>& versions, const std::vector<std::string>& files);

std::string manifestText(const SittingManifest& m);
// The manifest of `text`, or nothing with the reason.
std::optional<SittingManifest> readManifest(std::string_view text, std::string& fault);

}  // namespace marvent
