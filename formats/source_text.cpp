/*
 * Turns byte offsets of an input into lines and columns and back, and converts text taken from the
 * input into the question file's bytes. SourceText walks its text only as far as a place is asked
 * for, leaves marks on the way and counts a place from a mark close before it. StorableText
 * copies, converts or folds each character and needs a place only for one that it cannot store.
 * The const methods of SourceText change marks_, walked_ and last_ without a lock, so one object
 * serves one thread at a time.
 */
#include "formats/source_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codepage/file_text.h"
#include "codepage/utf8.h"
#include "formats/input_text.h"

namespace marvent {

namespace {
constexpr std::size_t kMarkStride = 256;  // bytes between marks
}

SourceText::SourceText(std::string_view content, TextFolding* folding)
    : text_(withoutByteOrderMark(content)), folding_(folding) {
    // The mark of offset 0 is there from the start: marks_.back() and the steps back from
    // upper_bound rely on the list not being empty.
    marks_.push_back(walked_);
}

// Needs m.offset inside the text. A CR counts as a character with a column of its own; only the LF
// starts a new line.
SourceText::Mark SourceText::step(Mark m) const {
    if (text_[m.offset] == '\n') return {m.offset + 1, m.line + 1, 1};
    return {m.offset + decodeUtf8(text_, m.offset).length, m.line, m.column + 1};
}

// Stops at the first byte from 0x80 up, so m comes back unmoved when it stands on one; the callers
// then use step for that character.
SourceText::Mark SourceText::overAscii(Mark m, std::size_t stop) const {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
    const char* p = text_.data();
#if defined(__SSE2__)
    // Sixteen ASCII bytes at a time: a line for each LF, the columns counted from the last.
    const __m128i lfs = _mm_set1_epi8('\n');
    while (m.offset + 16 <= stop) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m.offset));
        if (_mm_movemask_epi8(v) != 0) break;
        auto lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)));
        if (lf == 0) {
            m.column += 16;
        } else {
            // The highest set bit is the last LF. With it at byte 5, ten characters follow in the
            // block, so the next column is 16 - 5 = 11.
            m.column = 16 - (31 - std::countl_zero(lf));
            for (; lf != 0; lf &= lf - 1) ++m.line;  // few: no call for a count of bits
        }
        m.offset += 16;
    }
#endif
    // Eight at a time.
    while (m.offset + 8 <= stop) {
        std::uint64_t w;
        // Copied because the offset need not be aligned for a 64-bit read.
        std::memcpy(&w, p + m.offset, 8);
        if (w & kHighs) break;
        // Makes each LF byte 0. In the next line a byte with any of its low seven bits set carries
        // into its own top bit, and no further, as 0x7F + 0x7F is 0xFE.
        const std::uint64_t y = w ^ (kOnes * '\n');
        const std::uint64_t lf = ~(((y & kLows) + kLows) | y | kLows);  // 0x80 in each LF byte
        if (lf == 0) {
            m.column += 8;
        } else {
            m.line += static_cast<int>(((lf >> 7) * kOnes) >> 56);  // the LFs summed in the top byte
            // Counts on the text's first byte being the lowest of w (little-endian). With the last
            // LF at byte 2 the highest set bit is 23, 23 >> 3 is 2, and the column is 8 - 2 = 6.
            m.column = 8 - ((63 - std::countl_zero(lf)) >> 3);
        }
        m.offset += 8;
    }
    for (; m.offset < stop && static_cast<unsigned char>(p[m.offset]) < 0x80; ++m.offset) {
        if (p[m.offset] == '\n') {
            ++m.line;
            m.column = 1;
        } else {
            ++m.column;
        }
    }
    return m;
}

void SourceText::walkTo(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    Mark m = walked_;
    while (m.offset < offset) {
        // Runs to where the next mark is due, not to `offset`, so the walk may end a little past
        // what was asked.
        const Mark over = overAscii(m, std::min(text_.size(), marks_.back().offset + kMarkStride));
        m = over.offset > m.offset ? over : step(m);
        // Marks stand on the first bytes of characters, so the stride is a minimum: a three-byte
        // character at offset 255 puts the mark after 0 at 258.
        if (m.offset >= marks_.back().offset + kMarkStride) marks_.push_back(m);
    }
    walked_ = m;
}

SourceText::Mark SourceText::markBefore(std::size_t offset) const {
    if (offset > walked_.offset) walkTo(offset);
    if (offset >= walked_.offset) return walked_;
    // Places asked for in rising order, close together, are counted on from the last one without a
    // search.
    if (last_.offset <= offset && offset - last_.offset < kMarkStride) return last_;
    const auto it = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                     [](std::size_t o, const Mark& m) { return o < m.offset; });
    // The first mark has offset 0, so there is one before `it`.
    return *(it - 1);
}

// `offset` should be a character's first byte; one inside a character gives the place behind that
// character.
TextPlace SourceText::place(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    Mark m = markBefore(offset);
    while (m.offset < offset) {
        const Mark over = overAscii(m, offset);
        m = over.offset > m.offset ? over : step(m);
    }
    last_ = m;
    return {m.line, m.column};
}

std::size_t SourceText::offsetOf(TextPlace p) const {
    if (p.line < 1) return 0;
    while (walked_.line <= p.line && walked_.offset < text_.size()) walkTo(walked_.offset + 16 * kMarkStride);
    // The last mark at or before the place.
    const auto it = std::upper_bound(marks_.begin(), marks_.end(), p, [](TextPlace q, const Mark& m) {
        return q.line != m.line ? q.line < m.line : q.column < m.column;
    });
    Mark m = it == marks_.begin() ? marks_.front() : *(it - 1);
    while (m.offset < text_.size() && m.line < p.line) m = step(m);
    if (m.line < p.line) return text_.size();
    while (m.column < p.column && m.offset < text_.size() && text_[m.offset] != '\n') m = step(m);
    return m.offset;
}

std::size_t SourceText::find(std::string_view needle, std::size_t from, std::size_t end) const {
    end = std::min(end, text_.size());
    if (from >= end) return std::string_view::npos;
    // Cut at `end` so that a needle that is absent does not send the search through the rest of a
    // long input.
    const std::size_t pos = text_.substr(0, end).find(needle, from);
    return pos == std::string_view::npos || pos + needle.size() > end ? std::string_view::npos : pos;
}

StorableText::StorableText(const SourceText& source, std::size_t begin, std::size_t end,
                           std::vector<ImportNote>& notes)
    : source_(source), begin_(begin), end_(end), notes_(notes) {}

StorableText::StorableText(const SourceText& source, TextPlace begin, TextPlace end,
                           std::vector<ImportNote>& notes)
    : source_(source), beginPlace_(begin), endPlace_(end), boundsKnown_(false), notes_(notes) {}

// Finding an offset may walk the text, so it is left until a character has to be told; text that
// stores well costs no walk.
void StorableText::findBounds() {
    if (boundsKnown_) return;
    begin_ = source_.offsetOf(beginPlace_);
    end_ = source_.offsetOf(endPlace_);
    boundsKnown_ = true;
}

std::string StorableText::line(std::string_view utf8) {
    std::string out;
    line(utf8, out);
    return out;
}

void StorableText::line(std::string_view utf8, std::string& out) {
    // Cleared before `utf8` is read, so `utf8` must not be a view of `out`.
    out.clear();
    out.reserve(utf8.size());
    const char* p = utf8.data();
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Printable ASCII is copied in runs; control characters and all bytes from 127 up take the
        // slower way below.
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
        // Asked once per occurrence and only when the file has no byte for the character, since
        // fold counts its uses and notes the codes it does not know.
        const std::string* folded =
            !byte && c.valid && source_.folding() ? source_.folding()->fold(c.code) : nullptr;
        if (byte) {
            out += static_cast<char>(*byte);
        } else if (folded) {
            out += *folded;
        } else {
            findBounds();
            const std::string_view needle = utf8.substr(pos, c.length);
            auto it = std::find_if(seen_.begin(), seen_.end(),
                                   [&](const Seen& s) { return s.character == needle; });
            if (it == seen_.end()) it = seen_.insert(seen_.end(), {std::string(needle), begin_});
            // Each occurrence is looked for behind the one before, so the text is searched once.
            std::size_t at = source_.find(needle, it->from, end_);
            // After a miss the search starts at end_, so further occurrences of the same character
            // fail at once and are told at begin_ too.
            it->from = at == std::string_view::npos ? end_ : at + needle.size();
            if (at == std::string_view::npos) at = begin_;
            std::string message = unstorableMessage({1, c.code, !c.valid});
            if (c.valid && source_.folding()) message += source_.folding()->suggestion(c.code);
            notes_.push_back({NoteKind::Error, source_.place(at), std::move(message)});
        }
        // Goes on after an error, so one call tells all the characters of the line that cannot be
        // stored.
        pos += c.length;
    }
}

}  // namespace marvent
