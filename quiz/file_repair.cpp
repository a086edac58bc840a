#include "quiz/file_repair.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quiz/question.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

// Copies a full kRecordSize bytes, so the view must cover a whole record, as FileRecords::record
// gives for a record held.
RecordBuffer bufferOf(std::string_view record) {
    RecordBuffer b;
    std::memcpy(b.data(), record.data(), kRecordSize);
    return b;
}

bool isHidden(const FileRecords& f, int r) {
    return f.role(r) == RecordRole::Question && isEndRecord(f.record(r).substr(0, 1));
}

bool needsRepair(const FileRecords& f) {
    if (f.held == 0) return false;
    if (!f.headerSound || f.partial != 0) return true;
    for (int r = 2; r < f.listEnd; ++r) {
        if (f.role(r) != RecordRole::Question) return true;
        if (isHidden(f, r) && canTakeLeadingBlank(f.record(r).substr(0, kLineWidth))) return true;
    }
    return false;
}

// What a question cut after `held` bytes lost, for the teacher: "cut at byte 100: lines 2 to 8 and the answer
// are blank; master set to 4".
std::string cutMessage(int held, int question) {
    std::vector<std::string> lost;
    const int answerAt = kFields[8].first, referenceAt = kFields[9].first, masterAt = kFields[10].first;
    if (held < answerAt) {
        const int line = held / kLineWidth + 1;
        lost.push_back(line == 8 ? "line 8" : "lines " + std::to_string(line) + " to 8");
    }
    if (held <= answerAt) lost.emplace_back("the answer");
    if (lost.empty() && held < masterAt && held > referenceAt - 1) lost.emplace_back("the reference");
    if (held >= masterAt + 2) lost.emplace_back("the student answer");
    std::string out = "cut at byte " + std::to_string(held) + ":";
    for (std::size_t i = 0; i < lost.size(); ++i) out += (i == 0 ? " " : " and ") + lost[i];
    if (!lost.empty()) out += lost.size() > 1 || lost[0].starts_with("lines") ? " are blank" : " is blank";
    if (held < masterAt + 2)
        out += std::string(lost.empty() ? " " : "; ") + "master set to " + std::to_string(question);
    return out;
}

}  // namespace

RepairPlan planRepair(const FileRecords& f) {
    RepairPlan plan;
    if (!needsRepair(f)) return plan;
    plan.changed = true;
    const int newEnd = 2 + static_cast<int>(f.questions.size());
    const auto step = [&](std::string_view code, int record, int question, std::string message) {
        plan.steps.push_back({code, record, question, std::move(message)});
    };

    // The header naming the new end. Of a partial header, the grade values are what every reader takes
    // (missing bytes read as zeros: no grade record), the texts are completed with blanks.
    RecordBuffer zeroFilled{};
    std::memcpy(zeroFilled.data(), f.bytes.data(), std::min<std::size_t>(f.bytes.size(), kRecordSize));
    RecordBuffer header = bufferOf(f.record(1));
    HeaderValues values = decodeHeader(header);
    const HeaderValues read = decodeHeader(zeroFilled);
    values.gradeValue = read.gradeValue;
    values.gradeCount = read.gradeCount;
    values.endRecord = static_cast<std::int16_t>(newEnd);
    encodeHeader(values, header);
    plan.bytes.reserve(f.bytes.size() + kRecordSize);
    plan.bytes.append(header.data(), header.size());
    if (f.partial == 1) step(finding::kLength, 1, 0, "completed the partial header record with blanks");

    for (int r = 2; r < f.listEnd; ++r) {
        const int q = questionOfRecord(r);
        const std::string partial = r == f.partial ? " (the partial last record)" : "";
        switch (f.role(r)) {
            case RecordRole::StrayEnd:
                step(finding::kHidden, r, 0, "removed the stray end record" + partial);
                continue;
            case RecordRole::NoText:
                step(finding::kEndRecord, r, 0,
                     "removed this record" + partial +
                         ", which holds no text, between the header's end record and the real end");
                continue;
            case RecordRole::Question: break;
        }
        RecordBuffer record = bufferOf(f.record(r));
        if (isEndRecord(std::string_view(record.data(), 1)) &&
            canTakeLeadingBlank(std::string_view(record.data(), kLineWidth))) {
            std::memmove(record.data() + 1, record.data(), kLineWidth - 1);
            record[0] = ' ';
            step(finding::kHidden, r, q, "gave line 1 a leading blank");
        }
        // A cut question keeps what was read; what the cut reached is what a new question holds: blank
        // text and answer, and its own number as the master number.
        if (r == f.partial) {
            if (f.partialBytes < kFields[10].first + 2)
                writeInteger(record, 11, static_cast<std::int16_t>(q));
            step(finding::kLength, r, q, cutMessage(f.partialBytes, q));
        }
        plan.bytes.append(record.data(), record.size());
    }

    // The end record: the one the file held where the list ends (its fields 3 to 12 kept), or a new one.
    RecordBuffer end;
    end.fill(' ');
    if (f.endRecordHeld()) end = bufferOf(f.record(f.listEnd));
    writeText(end, 1, "0");
    writeInteger(end, 2, static_cast<std::int16_t>(newEnd + 1));
    plan.bytes.append(end.data(), end.size());
    if (f.partial == f.listEnd && f.endRecordHeld())
        step(finding::kLength, f.partial, 0, "completed the partial end record with blanks");

    // Records behind the end as they are, but for a partial last one.
    const int behind = f.endRecordHeld() ? f.listEnd + 1 : f.listEnd;
    if (behind <= f.held) {
        const int last = f.partial != 0 && f.partial >= behind ? f.partial - 1 : f.held;
        if (last >= behind) {
            const std::size_t from = static_cast<std::size_t>(behind - 1) * kRecordSize;
            plan.bytes.append(
                f.bytes.substr(from, static_cast<std::size_t>(last - behind + 1) * kRecordSize));
        }
        if (f.partial >= behind)
            step(finding::kLength, f.partial, 0, "dropped the partial record behind the end");
    }
    if (!f.headerSound || newEnd != f.headerEnd) {
        step(finding::kEndRecord, 0, 0,
             "the end record is record " + std::to_string(newEnd) + ", behind the " +
                 std::to_string(f.questions.size()) + (f.questions.size() == 1 ? " question" : " questions") +
                 ", and the header names it");
    }
    return plan;
}

}  // namespace marvent
