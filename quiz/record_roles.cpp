/*
 * Finds where the list of a question file ends and gives each record before that end a role.
 * classifyRecords completes a partial last record first, because FileRecords::record serves that
 * copy to the later steps. It then takes the end from the header, searches on when no end record
 * stands there, and sorts the records by isStrayEndLine and holdsText.
 */
#include "quiz/record_roles.h"

#include <algorithm>
#include <limits>

#include "quizfile/record_layout.h"

namespace marvent {

namespace {

constexpr int kLastRecord = std::numeric_limits<std::int16_t>::max();

// The header's end record, as every reader takes it: bytes the file lacks read as zeros.
int headerEndOf(std::string_view bytes) {
    const auto byte = [&](std::size_t i) -> unsigned {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    const int first = kFields[1].first;
    // Low byte first: 0x2C 0x01 gives 300. From 0x8000 on the result is negative, which
    // classifyRecords treats like any number below 2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(first) | byte(first + 1) << 8));
}

}  // namespace

bool holdsText(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return c != ' ' && c != '\0'; });
}

// A line with text or zero bytes behind its "0" does not match.
bool isStrayEndLine(std::string_view line1) {
    return line1.size() == kLineWidth && line1.front() == '0' &&
           line1.find_first_not_of(' ', 1) == std::string_view::npos;
}

bool canTakeLeadingBlank(std::string_view line1) {
    return !line1.empty() && (line1.back() == ' ' || line1.back() == '\0');
}

std::string_view FileRecords::record(int r) const {
    // This view points into completedPartial, so it lasts no longer than the object.
    if (r == partial) return completedPartial;
    return bytes.substr(static_cast<std::size_t>(r - 1) * kRecordSize, kRecordSize);
}

bool FileRecords::endRecordHeld() const {
    return listEnd <= held && isEndRecord(record(listEnd).substr(0, 1));
}

FileRecords classifyRecords(std::string_view bytes) {
    FileRecords f;
    f.bytes = bytes;
    if (bytes.empty()) return f;
    f.held = static_cast<int>((bytes.size() + kRecordSize - 1) / kRecordSize);
    if (bytes.size() % kRecordSize != 0) {
        f.partial = f.held;
        f.partialBytes = static_cast<int>(bytes.size() % kRecordSize);
        f.completedPartial.assign(bytes.substr(bytes.size() - f.partialBytes));
        // Blanks, not zeros: a file cut off right after a "0" can then still match isStrayEndLine.
        f.completedPartial.resize(kRecordSize, ' ');
    }
    const auto line1 = [&](int r) { return f.record(r).substr(0, kLineWidth); };
    const auto beginsWithZero = [&](int r) { return r <= f.held && isEndRecord(line1(r)); };

    f.headerEnd = headerEndOf(bytes);
    f.headerSound = f.headerEnd >= 2 && beginsWithZero(f.headerEnd);
    if (f.headerEnd < 2) {
        f.headerListEnd = 2;
    } else if (f.headerEnd <= f.held) {
        f.headerListEnd = f.headerEnd;
    } else {
        // Every record held, unless the last is an end record: then it ends the list, as it ended the file.
        f.headerListEnd = isStrayEndLine(line1(f.held)) && f.held >= 2 ? f.held : f.held + 1;
    }
    f.listEnd = f.headerListEnd;
    if (!f.headerSound) {
        // Goes on from the header's end to the first stray end line, or to held + 1 when there is
        // none.
        while (f.listEnd <= f.held && f.listEnd < kLastRecord && !isStrayEndLine(line1(f.listEnd)))
            ++f.listEnd;
    }

    // listEnd is at least 2 in each case above, so the count cannot be negative.
    f.roles.reserve(static_cast<std::size_t>(f.listEnd - 2));
    f.questions.reserve(static_cast<std::size_t>(f.listEnd - 2));
    for (int r = 2; r < f.listEnd; ++r) {
        RecordRole role = RecordRole::Question;
        // Within the header's list a record without text remains a question; beyond it, where the
        // search has already stopped at a stray end line, only text makes one.
        if (r < f.headerListEnd) {
            if (isStrayEndLine(line1(r))) role = RecordRole::StrayEnd;
        } else {
            // The eight lines alone: an answer without any text does not count.
            const std::string_view lines = f.record(r).substr(0, kFields[8].first);
            if (!holdsText(lines)) role = RecordRole::NoText;
        }
        f.roles.push_back(role);
        if (role == RecordRole::Question) f.questions.push_back(r);
    }
    return f;
}

}  // namespace marvent
