#include "formats/source_text.h"

#include <algorithm>

#include "codepage/file_text.h"
#include "codepage/utf8.h"
#include "formats/input_text.h"

namespace marvent {

SourceText::SourceText(std::string_view content, TextFolding* folding)
    : text_(withoutByteOrderMark(content)), folding_(folding) {
    lineStarts_.push_back(0);
    for (std::size_t i = text_.find('\n'); i != std::string_view::npos; i = text_.find('\n', i + 1))
        lineStarts_.push_back(i + 1);
}

TextPlace SourceText::place(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - 1;
    const std::size_t start = *it;
    return {static_cast<int>(it - lineStarts_.begin()) + 1,
            static_cast<int>(utf8Length(text_.substr(start, offset - start))) + 1};
}

std::size_t SourceText::offsetOf(TextPlace p) const {
    if (p.line < 1) return 0;
    if (static_cast<std::size_t>(p.line) > lineStarts_.size()) return text_.size();
    std::size_t pos = lineStarts_[p.line - 1];
    for (int c = 1; c < p.column && pos < text_.size() && text_[pos] != '\n'; ++c)
        pos += decodeUtf8(text_, pos).length;
    return pos;
}

std::size_t SourceText::find(std::string_view needle, int nth, std::size_t begin, std::size_t end) const {
    end = std::min(end, text_.size());
    std::size_t pos = begin;
    for (;;) {
        pos = text_.find(needle, pos);
        if (pos == std::string_view::npos || pos + needle.size() > end) return begin;
        if (nth-- == 0) return pos;
        pos += needle.size();
    }
}

StorableText::StorableText(const SourceText& source, std::size_t begin, std::size_t end,
                           std::vector<ImportNote>& notes)
    : source_(source), begin_(begin), end_(end), notes_(notes) {}

StorableText::StorableText(const SourceText& source, TextPlace begin, TextPlace end,
                           std::vector<ImportNote>& notes)
    : source_(source), beginPlace_(begin), endPlace_(end), boundsKnown_(false), notes_(notes) {}

void StorableText::findBounds() {
    if (boundsKnown_) return;
    begin_ = source_.offsetOf(beginPlace_);
    end_ = source_.offsetOf(endPlace_);
    boundsKnown_ = true;
}

std::string StorableText::line(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const char* p = utf8.data();
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t run = pos;
        while (run < utf8.size() && static_cast<unsigned char>(p[run]) >= 32 &&
               static_cast<unsigned char>(p[run]) < 127)
            ++run;
        if (run > pos) {
            out.append(p + pos, run - pos);
            pos = run;
            continue;
        }
        const Utf8Char c = decodeUtf8(utf8, pos);
        const auto byte = c.valid ? unicodeToFileByte(c.code) : std::nullopt;
        const std::string* folded =
            !byte && c.valid && source_.folding() ? source_.folding()->fold(c.code) : nullptr;
        if (byte) {
            out += static_cast<char>(*byte);
        } else if (folded) {
            out += *folded;
        } else {
            findBounds();
            const std::string needle(utf8.substr(pos, c.length));
            auto it =
                std::find_if(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == needle; });
            if (it == seen_.end()) it = seen_.insert(seen_.end(), {needle, 0});
            const std::size_t at = source_.find(needle, it->second++, begin_, end_);
            std::string message = unstorableMessage({1, c.code, !c.valid});
            if (c.valid && source_.folding()) message += source_.folding()->suggestion(c.code);
            notes_.push_back({NoteKind::Error, source_.place(at), std::move(message)});
        }
        pos += c.length;
    }
    return out;
}

}  // namespace marvent
