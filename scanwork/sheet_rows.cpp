/*
 * Joins page results into sheets and prints the sheets as CSV. A first pass over the pages finds
 * or creates the row of each page's sheet, copies its answers into place and gathers flags; a
 * second pass over the sheets looks for missing pages and puts roster names in place of numbers.
 * The second must wait for the first, because the pages of a sheet may come in any order and are
 * compared by student number, not by name. The column names and the flag format written here are
 * what settleFlags reads back.
 */
#include "scanwork/sheet_rows.h"

#include <set>

#include "formats/csv.h"
#include "scan/sheet_geometry.h"

namespace marvent {

std::vector<SheetRow> joinSheets(const std::vector<PageResult>& pages,
                                 const std::map<std::string, std::string>& roster, BatchNotes& notes) {
    std::vector<SheetRow> rows;
    std::map<std::string, std::size_t> byKey;
    std::map<std::string, std::set<int>> pagesOf;                  // per key, the pages read
    std::map<std::pair<std::string, int>, std::string> studentOf;  // per key and page, the student
    for (const PageResult& p : pages) {
        if (!p.refused.empty()) continue;
        const SheetId& id = p.id;
        // Serial 12 gives "S12"; a copied sheet of version 3 with student 4711 gives "V3:4711".
        // The leading letter keeps the two kinds apart.
        const std::string key =
            id.serial ? std::string("S").append(std::to_string(id.serial))
                      : std::string("V").append(std::to_string(id.version)).append(":").append(p.student);
        const std::string where = p.file + " page " + std::to_string(p.page);
        // The map holds indexes, not pointers, because `rows` may move its elements as it grows.
        auto [it, added] = byKey.emplace(key, rows.size());
        if (added) {
            SheetRow row;
            row.student = p.student;
            row.version = id.version;
            // Sized for the whole test at once, so the answers of a page that never turns up stay
            // empty.
            row.answers.assign(static_cast<std::size_t>(id.questions), "");
            row.file = p.file;
            row.page = p.page;
            row.serial = id.serial;
            rows.push_back(std::move(row));
        }
        SheetRow& row = rows[it->second];
        auto seen = studentOf.find({key, id.page});
        // This page of the sheet was already read, and the first scan stands either way. Another
        // student can only appear on a numbered sheet, since a copied sheet has the student in its
        // key.
        if (seen != studentOf.end()) {
            if (seen->second == p.student) {
                notes.twice.push_back(where + " (sheet " + std::to_string(id.serial) + ", page " +
                                      std::to_string(id.page) + ") was scanned twice and is read once");
            } else {
                notes.clashes.push_back(where + ": sheet " + std::to_string(id.serial) + " page " +
                                        std::to_string(id.page) + " with students " + seen->second + " and " +
                                        p.student);
                row.flags.push_back("sheet:TWICE");
            }
            continue;
        }
        studentOf[{key, id.page}] = p.student;
        pagesOf[key].insert(id.page);
        // A later page may supply a student number that the earlier ones lacked, but a different
        // number does not replace the first; it only raises a doubt.
        if (p.student != row.student && !p.student.empty()) {
            if (row.student.empty())
                row.student = p.student;
            else
                row.flags.push_back("student:DOUBT");
        }
        // Answers are placed by page number, not by order of arrival. If a page held 40 questions,
        // page 2 would start at index 40.
        const int first = (id.page - 1) * kSheetQuestionsPerPage;
        for (std::size_t q = 0; q < p.answers.size(); ++q)
            row.answers[static_cast<std::size_t>(first) + q] = p.answers[q];
        for (const Flagged& f : p.flagged) {
            const std::string flag = f.item + ":" + f.kind;
            bool have = false;
            for (const std::string& g : row.flags) have = have || g == flag;
            // The same item flagged on two pages, such as the student, gives one flag here, but
            // both crops go to the review. The pointer leads into `pages`, which the caller must
            // keep unchanged.
            if (!have) row.flags.push_back(flag);
            row.review.push_back(&f);
        }
    }
    for (const auto& [key, at] : byKey) {
        SheetRow& row = rows[at];
        // Division rounded up: with 40 questions to a page, 41 questions give (41 + 39) / 40 = 2
        // pages.
        const int pagesWanted =
            static_cast<int>(row.answers.size() + kSheetQuestionsPerPage - 1) / kSheetQuestionsPerPage;
        for (int page = 1; page <= pagesWanted; ++page)
            if (!pagesOf[key].count(page)) {
                row.flags.push_back(std::string("page").append(std::to_string(page)).append(":MISSING"));
                notes.missing.push_back("sheet " + std::to_string(row.serial) + " of student " +
                                        (row.student.empty() ? "(none)" : row.student) + ": page " +
                                        std::to_string(page) + " was not among the scans");
            }
        if (!roster.empty() && !row.student.empty()) {
            auto named = roster.find(row.student);
            // A number that is not on the roster stays in the row as read and is flagged, unless
            // that flag is already there.
            if (named == roster.end()) {
                bool have = false;
                for (const std::string& g : row.flags) have = have || g == "student:DOUBT";
                if (!have) row.flags.push_back("student:DOUBT");
            } else {
                row.student = named->second;
            }
        }
    }
    return rows;
}

std::string responsesCsv(const std::vector<SheetRow>& rows, int questions) {
    std::vector<std::string> head = {"student", "version"};
    for (int q = 1; q <= questions; ++q) head.push_back(std::to_string(q));
    for (const char* c : {"file", "page", "serial", "flags"}) head.emplace_back(c);
    std::string out = csvRow(head);
    for (const SheetRow& r : rows) {
        std::vector<std::string> fields = {r.student, std::to_string(r.version)};
        // A row with fewer answers than the test has questions is filled up with empty cells, so
        // that file, page, serial and flags stay under their headings.
        for (int q = 0; q < questions; ++q)
            fields.push_back(q < static_cast<int>(r.answers.size()) ? r.answers[static_cast<std::size_t>(q)]
                                                                    : "");
        fields.push_back(r.file);
        fields.push_back(std::to_string(r.page));
        fields.push_back(std::to_string(r.serial));
        std::string flags;
        // Joined with the semicolon at which settleFlags splits them again, as in
        // "q12:MULTI;page2:MISSING".
        for (const std::string& f : r.flags) flags += (flags.empty() ? "" : ";") + f;
        fields.push_back(flags);
        out += csvRow(fields);
    }
    return out;
}

}  // namespace marvent
