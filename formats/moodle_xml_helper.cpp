#include "formats/moodle_xml_helper.h"

#include <initializer_list>

#include "quizfile/helper_process.h"
#include "quizfile/helper_wire.h"

namespace marvent {

namespace {

void writePlace(WireWriter& w, const TextPlace& p) {
    w.number(p.line);
    w.number(p.column);
}

TextPlace readPlace(WireReader& r) {
    TextPlace p;
    p.line = static_cast<int>(r.number());
    p.column = static_cast<int>(r.number());
    return p;
}

void writeNotes(WireWriter& w, const std::vector<ImportNote>& notes) {
    w.number(static_cast<std::int64_t>(notes.size()));
    for (const ImportNote& n : notes) {
        w.number(n.kind == NoteKind::Error ? 0 : 1);
        writePlace(w, n.place);
        w.text(n.message);
    }
}

void readNotes(WireReader& r, std::vector<ImportNote>& notes) {
    notes.resize(r.count());
    for (ImportNote& n : notes) {
        n.kind = r.number() == 0 ? NoteKind::Error : NoteKind::Warning;
        n.place = readPlace(r);
        n.message = r.text();
    }
}

void writeQuestion(WireWriter& w, const Question& q) {
    for (const std::string& line : q.lines) w.text(line);
    w.text(q.answer);
    w.text(q.reference);
    w.number(q.masterNumber);
    w.text(q.studentAnswer);
}

void readQuestion(WireReader& r, Question& q) {
    for (std::string& line : q.lines) line = r.text();
    q.answer = r.text();
    q.reference = r.text();
    q.masterNumber = static_cast<std::int16_t>(r.number());
    q.studentAnswer = r.text();
}

// The helper's answer to `input` (sent piece by piece, so that no piece is copied), or HelperUnavailable
// with its reason when it failed.
std::string helperAnswer(const std::vector<std::string>& arguments,
                         std::initializer_list<std::string_view> input) {
    const auto helper = startHelper("xml", arguments);
    for (const std::string_view piece : input)
        if (!helper->send(piece)) break;
    HelperResult r = helper->finish();
    if (r.status != 0) {
        std::string reason = r.error;
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        throw HelperUnavailable("marvent-xml failed (status " + std::to_string(r.status) + ")" +
                                (reason.empty() ? "" : ": " + reason));
    }
    return std::move(r.output);
}

}  // namespace

void writeImportedQuestion(WireWriter& w, const ImportedQuestion& q) {
    w.number(1);
    writePlace(w, q.place);
    w.number(q.number);
    w.text(q.title);
    w.texts(q.stem);
    w.texts(q.choices);
    w.number(q.answer);
    w.number(q.lossless ? 1 : 0);
    w.number(q.record ? 1 : 0);
    if (q.record) writeQuestion(w, *q.record);
    w.number(q.masterGiven ? 1 : 0);
    writeNotes(w, q.notes);
}

void writeImportedEnd(WireWriter& w, const ImportedInput& in) {
    w.number(0);
    writeNotes(w, in.notes);
    w.number(in.header ? 1 : 0);
    if (in.header) {
        w.number(in.header->headerText ? 1 : 0);
        w.text(in.header->headerText.value_or(""));
        w.number(in.header->gradeGiven ? 1 : 0);
        w.number(in.header->gradeValue);
        w.text(in.header->studentName);
        w.number(in.header->gradeCount);
    }
}

bool readImportedInput(WireReader& r, ImportedInput& in) {
    bool taking = true;
    while (r.ok() && r.number() == 1) {
        ImportedQuestion q;
        q.place = readPlace(r);
        q.number = static_cast<int>(r.number());
        q.title = r.text();
        q.stem = r.texts();
        q.choices = r.texts();
        q.answer = static_cast<int>(r.number());
        q.lossless = r.number() != 0;
        if (r.number() != 0) readQuestion(r, q.record.emplace());
        q.masterGiven = r.number() != 0;
        readNotes(r, q.notes);
        // Once the reader would stop, the questions behind are passed over to reach the notes.
        if (taking && r.ok()) taking = in.add(std::move(q));
    }
    readNotes(r, in.notes);
    if (r.number() != 0) {
        ImportedHeader& h = in.header.emplace();
        const bool text = r.number() != 0;
        std::string headerText = r.text();
        if (text) h.headerText = std::move(headerText);
        h.gradeGiven = r.number() != 0;
        h.gradeValue = static_cast<std::int16_t>(r.number());
        h.studentName = r.text();
        h.gradeCount = static_cast<std::int16_t>(r.number());
    }
    return r.ok();
}

ImportedInput readMoodleXmlInHelper(std::string_view bytes, TextFolding* folding, std::size_t most,
                                    const QuestionSink& sink) {
    ImportedInput in;
    in.most = most;
    in.sink = sink;
    std::vector<std::string> arguments = {"read"};
    if (most != kAllQuestions) arguments.push_back("most=" + std::to_string(most));
    if (!folding) {
        const std::string answer = helperAnswer(arguments, {bytes});
        WireReader r(answer);
        if (!readImportedInput(r, in) || !r.atEnd())
            throw HelperUnavailable("marvent-xml gave a malformed answer");
        return in;
    }
    arguments.push_back("folding");
    // The request's two texts, the input's bytes sent as they lie.
    WireWriter size, table;
    size.number(static_cast<std::int64_t>(bytes.size()));
    table.text(foldingBytes(*folding));
    const std::string answer = helperAnswer(arguments, {size.bytes(), bytes, table.bytes()});
    WireReader r(answer);
    if (!readImportedInput(r, in) || !readFoldUseBytes(r.text(), *folding) || !r.ok() || !r.atEnd())
        throw HelperUnavailable("marvent-xml gave a malformed answer");
    return in;
}

}  // namespace marvent
