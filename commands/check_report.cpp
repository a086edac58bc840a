/*
 * Turns the result of a check into the text or JSON that goes to standard output. Both forms only
 * read the report and return one string, so writing it is left to the caller. The check pointer
 * must be set, while a null repair pointer means that no repair took place and leaves that part
 * out.
 */
#include "commands/check_report.h"

#include <nlohmann/json.hpp>

#include "commands/diagnostics.h"

namespace marvent {

namespace {

// Zero is spelled out with the plural: 0, 1 and 2 errors give "no errors", "1 error" and "2
// errors".
std::string counted(int n, const std::string& one, const std::string& many) {
    if (n == 0) return "no " + many;
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "FILE: question 12 (record 13): ", "FILE: record 1: ", "FILE: ".
std::string where(const std::string& file, int record, int question) {
    std::string out = printable(file) + ": ";
    if (question > 0) {
        out += "question " + std::to_string(question) + " (record " + std::to_string(record) + "): ";
    } else if (record > 0) {
        out += "record " + std::to_string(record) + ": ";
    }
    return out;
}

// Positions count from 1, so 0 means there is none and becomes null for a JSON reader.
nlohmann::ordered_json numberOrNull(int n) {
    return n > 0 ? nlohmann::ordered_json(n) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string checkReportText(const CheckReport& r) {
    std::string out;
    if (r.repair) {
        for (const RepairStep& s : r.repair->steps)
            out += where(r.file, s.record, s.question) + "repaired: " + s.message + "\n";
        if (r.repair->changed) {
            // Two zeros make where() give the file name alone, as this line is about the whole
            // file.
            out += where(r.file, 0, 0) + "repaired: the old file is kept as " + printable(r.backup) +
                   " (the record numbers above are its own)\n";
        } else {
            out += where(r.file, 0, 0) + "nothing to repair: the file is unchanged\n";
        }
    }
    const FileCheck& c = *r.check;
    for (const Finding& f : c.findings)
        out += where(r.file, f.record, f.question) + std::string(severityName(f.severity)) + ": " +
               f.message + "\n";
    // The question count does not go through counted(), so a file with none reads "0 questions, no
    // errors, ...".
    out += printable(r.file) + ": " + std::to_string(c.questions) +
           (c.questions == 1 ? " question, " : " questions, ") +
           counted(c.count(Severity::Error), "error", "errors") + ", " +
           counted(c.count(Severity::Warning), "warning", "warnings") + ", " +
           counted(c.count(Severity::Info), "info", "info") + "\n";
    return out;
}

std::string checkReportJson(const CheckReport& r) {
    using json = nlohmann::ordered_json;
    // ordered_json writes keys in the order they are added here; plain json would sort them by
    // name.
    json findings = json::array();
    for (const Finding& f : r.check->findings) {
        findings.push_back({{"code", f.code},
                            {"severity", severityName(f.severity)},
                            {"record", numberOrNull(f.record)},
                            {"question", numberOrNull(f.question)},
                            {"message", f.message}});
    }
    // The name goes in without printable(), because dump() escapes control characters itself.
    json out = {{"file", r.file}, {"questions", r.check->questions}, {"findings", std::move(findings)}};
    if (r.repair) {
        json steps = json::array();
        for (const RepairStep& s : r.repair->steps) {
            steps.push_back({{"code", s.code},
                             {"record", numberOrNull(s.record)},
                             {"question", numberOrNull(s.question)},
                             {"message", s.message}});
        }
        // The backup name counts only when the plan changed something; otherwise r.backup is
        // ignored.
        out["repair"] = {{"backup", r.repair->changed ? json(r.backup) : json(nullptr)},
                         {"steps", std::move(steps)}};
    }
    // A file name that is not UTF-8 gets U+FFFD where its bytes are not.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace marvent
