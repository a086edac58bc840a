/*
 * Makes and reads the text of a sheet's QR code, and the test hash inside it. versionOrder() gives
 * the order of questions and choices, testHash() folds it into the fingerprint together with the
 * question lines, and sheetPayload() writes that with the sheet's numbers. parseSheetPayload()
 * takes the fields in the same fixed order, so a change to one of the two functions needs the same
 * change in the other.
 */
#include "scan/sheet_payload.h"

#include <charconv>
#include <cstdio>

#include "scan/sheet_geometry.h"

namespace marvent {

namespace {

constexpr std::string_view kTag = "MARVENT1";

// FNV-1a, 64 bits: the test's fingerprint, not a secret.
struct Hash {
    std::uint64_t h = 14695981039346656037ull;
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;  // a field's end, so that "ab","c" differs from "a","bc"
    }
};

// Takes `prefix`, a number and the `end` character off the front of `text`; an `end` of 0 means
// nothing is expected after the number. Missing digits, a negative number and one too large for
// int all fail. On failure `text` may already be partly consumed, so the caller must give up.
bool readInt(std::string_view& text, std::string_view prefix, int& value, char end) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || value < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(p - text.data()));
    if (end == 0) return true;
    if (text.empty() || text.front() != end) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

VersionOrder versionOrder(const VersionKeys& keys, int version, int questions) {
    VersionOrder order;
    auto found = keys.find(version);
    // A version not found in the keys gets the file's own order, just as version 0 does.
    if (version == 0 || found == keys.end()) {
        for (int q = 1; q <= questions; ++q) order.questions.push_back(q);
        order.choices.assign(static_cast<std::size_t>(questions), "");
        return order;
    }
    for (const KeyEntry& e : found->second) {
        order.questions.push_back(e.question);
        order.choices.push_back(e.choices);
    }
    return order;
}

std::string testHash(const Quiz& quiz, const VersionOrder& order) {
    Hash hash;
    // The lines go in by the file's order whatever the version; only the loop below tells versions
    // apart. Changing what is added, or its sequence, changes the hash and so no longer matches
    // sheets already printed.
    for (const Question& q : quiz.questions)
        for (const std::string& line : q.lines) hash.add(line);
    for (std::size_t i = 0; i < order.questions.size(); ++i) {
        hash.add(std::to_string(order.questions[i]));
        hash.add(order.choices[i]);
    }
    // Sixteen digits and the closing null. The zero padding keeps the length at 16, which the
    // parser insists on.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.h));
    return text;
}

std::string sheetPayload(const SheetId& id) {
    return std::string(kTag) + " T=" + id.test + " V=" + std::to_string(id.version) +
           " S=" + std::to_string(id.serial) + " P=" + std::to_string(id.page) + "/" +
           std::to_string(id.pages) + " Q=" + std::to_string(id.questions) +
           " D=" + std::to_string(id.digits);
}

std::optional<SheetId> parseSheetPayload(std::string_view text) {
    SheetId id;
    if (text.substr(0, kTag.size() + 3) != std::string(kTag) + " T=") return std::nullopt;
    text.remove_prefix(kTag.size() + 3);
    // The size is tested first, so that text[16] exists: 16 digits and the space after them.
    if (text.size() < 17 || text[16] != ' ') return std::nullopt;
    for (char c : text.substr(0, 16))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    id.test = std::string(text.substr(0, 16));
    text.remove_prefix(17);
    // The fields are read left to right, each call going on where the last one stopped. Text left
    // after D= makes the payload invalid.
    if (!readInt(text, "V=", id.version, ' ') || !readInt(text, "S=", id.serial, ' ') ||
        !readInt(text, "P=", id.page, '/') || !readInt(text, "", id.pages, ' ') ||
        !readInt(text, "Q=", id.questions, ' ') || !readInt(text, "D=", id.digits, 0) || !text.empty())
        return std::nullopt;
    // The page count must follow from the questions: Q=113 is accepted only with two pages. These
    // limits also keep the sheet's positions within the printed grid.
    if (id.page < 1 || id.page > id.pages || id.questions < 1 || id.questions > kMostSheetQuestions ||
        id.pages != sheetPages(id.questions) || id.digits < 1 || id.digits > kMostDigits)
        return std::nullopt;
    return id;
}

}  // namespace marvent
