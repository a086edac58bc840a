/*
 * Carries imported questions between marvent and its XML helper process, with both ends of the
 * exchange written here so that they stay in step. questionFrame and endFrame build the frames of
 * the answer; readMoodleXmlInHelper starts the helper, sends the request and decodes those frames
 * one by one until the end frame. The values carry no names or tags on the wire, so each write
 * function and its read function must handle the same fields in the same order. A failure anywhere
 * becomes HelperUnavailable, which may come after earlier questions have already been given on.
 */
#include "formats/moodle_xml_helper.h"

#include <cstring>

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
        // Zero is an error and any other number a warning, the reverse of a usual flag; writeNotes
        // uses the same coding.
        n.kind = r.number() == 0 ? NoteKind::Error : NoteKind::Warning;
        n.place = readPlace(r);
        n.message.assign(r.textView());
    }
}

// Texts read into `into`, whose strings keep their storage.
void readTexts(WireReader& r, std::vector<std::string>& into) {
    into.resize(r.count());
    for (std::string& t : into) t.assign(r.textView());
}

void writeQuestion(WireWriter& w, const Question& q) {
    // No count goes before the lines, unlike the notes: readQuestion reads as many as its own
    // Question holds, so both ends must be built with the same number.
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

// A frame: its length, then its bytes (the writer's, after the 8 it kept for the length).
std::string framed(WireWriter& w) {
    std::string bytes = w.take();
    // The length leaves itself out. An end frame without notes, header or folding is four numbers,
    // 32 bytes, and its length says 24. A caller that did not write a number first would have its
    // first value overwritten here.
    const auto length = static_cast<std::int64_t>(bytes.size() - 8);
    std::memcpy(bytes.data(), &length, 8);
    return bytes;
}

// A question read into `q`, the one read before: its strings keep their storage for this one.
void readImported(WireReader& r, ImportedQuestion& q) {
    // The object still holds the question before, so a field left unset here would carry over;
    // that is why a missing record is reset explicitly.
    q.place = readPlace(r);
    q.number = static_cast<int>(r.number());
    q.title.assign(r.textView());
    readTexts(r, q.stem);
    readTexts(r, q.choices);
    q.answer = static_cast<int>(r.number());
    q.lossless = r.number() != 0;
    if (r.number() != 0)
        readQuestion(r, q.record.emplace());
    else
        q.record.reset();
    q.masterGiven = r.number() != 0;
    readNotes(r, q.notes);
}

void readEnd(WireReader& r, ImportedInput& in) {
    readNotes(r, in.notes);
    if (r.number() != 0) {
        ImportedHeader& h = in.header.emplace();
        const bool text = r.number() != 0;
        // The text is on the wire even when the header has none, so it is read either way to keep
        // the later values aligned; the flag tells a missing text from an empty one.
        std::string headerText = r.text();
        if (text) h.headerText = std::move(headerText);
        h.gradeGiven = r.number() != 0;
        h.gradeValue = static_cast<std::int16_t>(r.number());
        h.studentName = r.text();
        h.gradeCount = static_cast<std::int16_t>(r.number());
    }
}

// Why the helper failed, or that its answer is malformed when it ended well.
[[noreturn]] void fail(const HelperResult& r) {
    // A status of 0 means that the helper itself saw no fault, so what is wrong is the answer it
    // gave.
    if (r.status == 0) throw HelperUnavailable("marvent-xml gave a malformed answer");
    std::string reason = r.error;
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    throw HelperUnavailable("marvent-xml failed (status " + std::to_string(r.status) + ")" +
                            (reason.empty() ? "" : ": " + reason));
}

}  // namespace

std::string questionFrame(const ImportedQuestion& q) {
    WireWriter w;
    w.number(0);
    // Tells the kind of frame: 1 for a question, 0 for the end.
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
    return framed(w);
}

std::string endFrame(const ImportedInput& in, TextFolding* folding) {
    WireWriter w;
    w.number(0);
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
    // Must agree with the "folding" argument given to the helper, since the reading side expects
    // this text exactly when it has a folding itself.
    if (folding) w.text(foldUseBytes(*folding));
    return framed(w);
}

ImportedInput readMoodleXmlInHelper(std::string_view bytes, TextFolding* folding, std::size_t most,
                                    const QuestionSink& sink) {
    ImportedInput in;
    in.most = most;
    in.sink = sink;
    std::vector<std::string> arguments = {"read"};
    if (most != kAllQuestions) arguments.push_back("most=" + std::to_string(most));
    if (folding) arguments.push_back("folding");
    const auto helper = startHelper("xml", arguments);
    // The input's bytes sent as they lie, after their length.
    WireWriter length, table;
    length.number(static_cast<std::int64_t>(bytes.size()));
    if (folding) table.text(foldingBytes(*folding));
    if (!helper->send(length.bytes()) || !helper->send(bytes) || !helper->send(table.bytes()))
        fail(helper->finish());
    // Each question given on as its frame comes; once the reader would stop, those behind are passed over
    // to reach the end.
    bool taking = true;
    ImportedQuestion q;
    for (std::string frame;;) {
        if (!helper->take(8, frame)) fail(helper->finish());
        const std::int64_t size = WireReader(frame).number();
        // Each frame holds at least its kind, 8 bytes. The test also stops a negative length
        // before the cast would turn it into a huge one.
        if (size < 8 || !helper->take(static_cast<std::size_t>(size), frame)) fail(helper->finish());
        WireReader r(frame);
        if (r.number() == 0) {
            readEnd(r, in);
            if (folding && !readFoldUseBytes(r.text(), *folding)) fail(helper->finish());
            if (!r.ok() || !r.atEnd()) fail(helper->finish());
            break;
        }
        readImported(r, q);
        // The read functions do not check as they go, so a frame cut short shows only here; bytes
        // left over mean that the two ends disagree on the layout.
        if (!r.ok() || !r.atEnd()) fail(helper->finish());
        // Once add returns false it is not called again, though later frames are still decoded and
        // checked.
        if (taking) taking = in.add(std::move(q));
    }
    const HelperResult r = helper->finish();
    // A complete end frame is not enough: a bad exit status, or output behind that frame, also
    // fails the whole read.
    if (r.status != 0 || !r.output.empty()) fail(r);
    return in;
}

}  // namespace marvent
