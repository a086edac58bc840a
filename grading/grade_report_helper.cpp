// The grade report as marvent asks the helper marvent-pdf for it: the figures of the item analysis and
// the scores on the wire (pdf/pdf_helper.h), the document's bytes back.
#include "grading/grade_report.h"
#include "pdf/pdf_helper.h"

namespace marvent {

namespace {

// Both fields are written even when there is no value, so the record has a fixed shape: 0.72 goes
// as 1 and 0.72, an empty optional as 0 and 0.
void writeOptional(WireWriter& w, const std::optional<double>& v) {
    w.number(v ? 1 : 0);
    w.real(v.value_or(0));
}

// The real is read before the flag is acted on. Skipping it for an absent value would leave every
// later field one place out.
std::optional<double> readOptional(WireReader& r) {
    const bool given = r.number() != 0;
    const double v = r.real();
    return given ? std::optional<double>(v) : std::nullopt;
}

// No length is written. The reader fills as many entries as its own container already holds, so
// both sides must agree on the size.
template <typename Counts>
void writeCounts(WireWriter& w, const Counts& counts) {
    for (int c : counts) w.number(c);
}

template <typename Counts>
void readCounts(WireReader& r, Counts& counts) {
    for (int& c : counts) c = static_cast<int>(r.number());
}

}  // namespace

// The wire carries no field names, only values in this order. A field added, removed or moved here
// needs the same change in readGradeReportFigures. Each list whose length can vary is preceded by
// its size.
std::string gradeReportFigures(const ItemAnalysis& a, const Grades& g, const ReportClass& c) {
    WireWriter w;
    w.number(a.test.students);
    w.number(a.test.questions);
    w.number(a.test.groupSize);
    w.real(a.test.mean);
    w.real(a.test.variance);
    writeOptional(w, a.test.kr20);
    w.number(static_cast<std::int64_t>(a.items.size()));
    for (const ItemStats& item : a.items) {
        w.number(item.question);
        w.number(item.master);
        // Going through unsigned char keeps the number from being negative where char is signed.
        w.number(static_cast<unsigned char>(item.answer));
        w.number(item.right);
        w.real(item.facility);
        w.real(item.discrimination);
        writeOptional(w, item.pointBiserial);
        writeCounts(w, item.counts);
        w.texts(item.flags);
    }
    w.number(g.students);
    w.number(g.questions);
    w.number(static_cast<std::int64_t>(g.right.size()));
    for (int score : g.right) w.number(score);
    w.number(static_cast<std::int64_t>(g.byCode.size()));
    for (const auto& counts : g.byCode) writeCounts(w, counts);
    w.number(g.words);
    w.number(static_cast<std::int64_t>(g.rightBits.size()));
    // The words travel as signed numbers with the same bits: 64 set bits go as -1, and the cast in
    // the reader turns them back into 64 set bits.
    for (std::uint64_t bits : g.rightBits) w.number(static_cast<std::int64_t>(bits));
    w.text(c.subject);
    w.text(c.date);
    w.texts(c.names);
    w.number(static_cast<std::int64_t>(c.versions.size()));
    for (int v : c.versions) w.number(v);
    w.number(static_cast<std::int64_t>(c.order.size()));
    for (int s : c.order) w.number(s);
    w.text(c.orderName);
    return w.take();
}

// Reads the fields in the order gradeReportFigures writes them and judges them at the end. When it
// returns false the outputs may already be partly overwritten, so the caller should not use them.
bool readGradeReportFigures(std::string_view bytes, ItemAnalysis& a, Grades& g, ReportClass& c) {
    WireReader r(bytes);
    a.test.students = static_cast<int>(r.number());
    a.test.questions = static_cast<int>(r.number());
    a.test.groupSize = static_cast<int>(r.number());
    a.test.mean = r.real();
    a.test.variance = r.real();
    a.test.kr20 = readOptional(r);
    // The list takes its written size first, then each element is filled in place.
    a.items.resize(r.count());
    for (ItemStats& item : a.items) {
        item.question = static_cast<int>(r.number());
        item.master = static_cast<int>(r.number());
        item.answer = static_cast<char>(r.number());
        item.right = static_cast<int>(r.number());
        item.facility = r.real();
        item.discrimination = r.real();
        item.pointBiserial = readOptional(r);
        readCounts(r, item.counts);
        item.flags = r.texts();
    }
    g.students = static_cast<int>(r.number());
    g.questions = static_cast<int>(r.number());
    g.right.resize(r.count());
    for (int& score : g.right) score = static_cast<int>(r.number());
    g.byCode.resize(r.count());
    for (auto& counts : g.byCode) readCounts(r, counts);
    g.words = static_cast<int>(r.number());
    g.rightBits.resize(r.count());
    for (std::uint64_t& bits : g.rightBits) bits = static_cast<std::uint64_t>(r.number());
    c.subject = r.text();
    c.date = r.text();
    c.names = r.texts();
    c.versions.resize(r.count());
    for (int& v : c.versions) v = static_cast<int>(r.number());
    c.order.resize(r.count());
    for (int& s : c.order) s = static_cast<int>(r.number());
    c.orderName = r.text();
    // The class list names only students of the class.
    for (int s : c.order)
        if (s < 0 || static_cast<std::size_t>(s) >= c.names.size()) return false;
    // Bytes left over are a failure just like a failed read, so a reader and a writer that
    // disagree on the fields are noticed. There must also be one version for each name.
    return r.ok() && r.atEnd() && c.versions.size() == c.names.size();
}

// Returns false with the reason in `error` if the helper does not start. After that the result of
// sending is not looked at here; finishPdfHelper alone decides the outcome and fills `bytes` or
// `error`.
bool gradeReportPdf(const ItemAnalysis& analysis, const Grades& grades, const ReportClass& cls,
                    const PdfInfo& info, std::string& bytes, std::string& error) {
    auto helper = startPdfHelper("report", info, error);
    if (!helper) return false;
    (void)helper->send(pdfFrame(gradeReportFigures(analysis, grades, cls)));
    return finishPdfHelper(*helper, bytes, error, "report");
}

}  // namespace marvent
