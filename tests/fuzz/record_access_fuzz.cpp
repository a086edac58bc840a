// The record routines over any QUIZ.DAT, in any order: each read gives what the file holds there (zero
// bytes beyond its end), each write puts exactly the bytes of its record kind where it belongs and nothing
// else changes, the scratch file and a replacement keep their own records, and a record number below 1
// ends in "Bad record number" before anything is read or written. The routines run in a session (a
// directory on a memory file system); a model of each file, kept beside, is compared at every step and
// with the files at the end.
//
// Input: two bytes (low first) giving the length of QUIZ.DAT, its bytes, then operations of three bytes:
// what to do, and a record number and a byte of data.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "program/record_routines.h"
#include "tests/support/session.h"

namespace {

using namespace marvent;
using namespace marvent::test;

// One file as the routines should leave it.
struct Model {
    std::string bytes;
    std::string record(int n) const {
        std::string r(kRecordSize, '\0');
        const std::size_t at = static_cast<std::size_t>(n - 1) * kRecordSize;
        if (at < bytes.size()) r.replace(0, std::min<std::size_t>(kRecordSize, bytes.size() - at), bytes, at);
        return r.substr(0, kRecordSize);
    }
    void put(int n, const RecordBuffer& b) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * kRecordSize;
        if (bytes.size() < at + kRecordSize) bytes.resize(at + kRecordSize, '\0');
        bytes.replace(at, kRecordSize, b.data(), kRecordSize);
    }
    bool beyond(int n) const { return static_cast<std::size_t>(n - 1) * kRecordSize >= bytes.size(); }
};

struct Run {
    std::string_view ops;
    Model quiz, scratch, replacement;
    bool scratchOpen = false, replacing = false;
    std::string expectedReport;  // the report the last operation must end in, when it must
};
Run* current = nullptr;  // the one run under way (the routines are actions: no room for a parameter)

void check(bool ok) {
    if (!ok) std::abort();
}
std::string bytesOf(const RecordBuffer& b) {
    return std::string(b.data(), b.size());
}

// Record numbers near the files' records, some below 1 and a few far beyond.
std::int16_t recordNumber(std::uint8_t b) {
    if (b >= 250) return static_cast<std::int16_t>(32000 + b);
    return static_cast<std::int16_t>(b % 24 - 3);
}

[[noreturn]] void operate(Program& p) {
    Run& run = *current;
    Program& r = p;
    openQuizFile(r);
    check(r.header.endRecord == decodeHeader(r.recordBuffer).endRecord);
    check(bytesOf(r.recordBuffer) == run.quiz.record(1));
    for (std::size_t i = 0; i + 3 <= run.ops.size(); i += 3) {
        const auto op = static_cast<std::uint8_t>(run.ops[i]) % 16;
        const std::int16_t n = recordNumber(static_cast<std::uint8_t>(run.ops[i + 1]));
        const auto byte = static_cast<char>(run.ops[i + 2]);
        // Far records are read, never written: a write there would make a file of megabytes.
        const bool writable = n >= 1 && n < 32000;
        r.currentRecord = n;
        if (n < 1 && (op == 0 || op == 2 || op == 3 || op == 5)) run.expectedReport = "Bad record number";
        switch (op) {
            case 0:
                readRecord(r, r.currentRecord);
                check(bytesOf(r.recordBuffer) == run.quiz.record(n));
                check(r.workingSet.line1 == run.quiz.record(n).substr(0, kLineWidth));
                break;
            case 1:
                if (n < 1) {
                    run.expectedReport = "";
                    r.records.closeAndReturnToMenu();
                }
                readRecordGuarded(r, r.currentRecord);
                check(bytesOf(r.recordBuffer) == run.quiz.record(n));
                break;
            case 2: {
                if (!writable && n >= 1) break;
                writeRecord(r, r.currentRecord);
                RecordBuffer b{};
                encodeRecord(r.workingSet, b);
                run.quiz.put(n, b);
                check(r.recordBuffer == b);
                break;
            }
            case 3: {
                if (!writable && n >= 1) break;
                writeEndRecordWithoutCheckpoint(r, n);
                r.console.checkpoint();
                RecordBuffer b{};
                encodeEndRecord(r.workingSet, static_cast<std::int16_t>(n + 1), b);
                run.quiz.put(n, b);
                break;
            }
            case 4: {
                RecordBuffer b = r.recordBuffer;
                encodeHeader(
                    {n, r.header.headerText, r.header.gradeValue, r.header.studentName, r.header.gradeCount},
                    b);
                writeHeaderWithoutCheckpoint(r, n);
                r.console.checkpoint();
                run.quiz.put(1, b);
                check(r.recordBuffer == b);
                break;
            }
            case 5: check(recordBeyondEnd(r, n) == run.quiz.beyond(n)); break;
            case 6:  // a screen changes a field: text of any length and any bytes
                r.workingSet.field(1 + static_cast<std::uint8_t>(byte) % kFieldCount) =
                    std::string(static_cast<std::size_t>(n < 0 ? 0 : n % 100), byte);
                break;
            case 7:
                if (!run.scratchOpen) {
                    r.records.openScratchFile();
                    run.scratchOpen = true;
                } else if (writable) {
                    RecordBuffer b{};
                    r.records.readScratchRun(n, b);
                    check(bytesOf(b) == run.scratch.record(n));
                }
                break;
            case 8:
                if (run.scratchOpen && writable) {
                    RecordBuffer b{};
                    encodeRecord(r.workingSet, b);
                    r.records.writeScratchRun(n, b);
                    run.scratch.put(n, b);
                }
                break;
            case 9:
                if (run.scratchOpen) {
                    r.records.deleteScratchFile();
                    run.scratchOpen = false;
                    run.scratch = {};
                }
                break;
            case 10:
                if (!run.replacing) {
                    r.records.startReplacement();
                    r.records.copyToReplacement(1);
                    run.replacing = true;
                    run.replacement = run.quiz;
                } else if (writable) {
                    encodeRecord(r.workingSet, r.recordBuffer);
                    r.records.writeReplacementRun(n, r.recordBuffer);
                    run.replacement.put(n, r.recordBuffer);
                }
                break;
            case 11:
                if (run.replacing) {
                    r.records.commitReplacement();
                    run.replacing = false;
                    run.quiz = run.replacement;
                }
                break;
            case 12: {
                if (n >= 32000) break;
                if (n < 1) {
                    run.expectedReport = "Bad record number";
                    finishQuizFile(r, r.currentRecord);
                }
                WorkingSet w = r.workingSet;
                w.line1 = "0";
                RecordBuffer end{};
                encodeEndRecord(w, static_cast<std::int16_t>(n + 1), end);
                run.quiz.put(n, end);
                RecordBuffer header = end;
                encodeHeader({n, r.header.headerText, 0, " ", 0}, header);
                run.quiz.put(1, header);
                finishQuizFile(r, r.currentRecord);
            }
            case 13: run.expectedReport = ""; r.records.closeAndReturnToMenu();
            default: r.records.syncFiles(); break;
        }
        check(run.expectedReport.empty());  // a record number below 1 never gets here
    }
    r.records.closeAndReturnToMenu();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TMPDIR", "/dev/shm", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t fileSize = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    Run run;
    run.quiz.bytes.assign(reinterpret_cast<const char*>(data + 2), fileSize);
    run.ops = std::string_view(reinterpret_cast<const char*>(data + 2 + fileSize), size - 2 - fileSize);
    Session s;
    s.writeFile("QUIZ.DAT", run.quiz.bytes);
    current = &run;
    s.run(operate);  // ends at the menu or in a report, each waiting for a key that never comes
    current = nullptr;
    const std::string& report = s.program().console.lastReport;
    check(report.empty() == run.expectedReport.empty());
    check(report.starts_with(run.expectedReport));
    check(!s.program().records.quizFileOpen());
    // What was written stays written, also after a report; a replacement not committed is gone.
    check(s.readFile("QUIZ.DAT") == run.quiz.bytes);
    check(!std::filesystem::exists(s.file(kReplacementFileName)));
    // The scratch file is of no use once its action is over: closing every file deletes it.
    check(!std::filesystem::exists(s.file(kScratchFileName)));
    return 0;
}
