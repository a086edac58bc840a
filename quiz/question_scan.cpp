#include "quiz/question_scan.h"

#include <array>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codepage/letter_case.h"
#include "quiz/answer_letter.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

constexpr int kLines = 8;

// What a byte is to the scan.
enum : std::uint8_t {
    kText = 1,     // neither a blank nor 0
    kSpacing = 2,  // between words of the normalised text: blank, 0, tab to carriage return
    kSpace = 4,    // trimmed by the choice recogniser: blank, tab to carriage return
    kControl = 8,  // 0 to 31 and 127
};

struct Tables {
    std::array<std::uint8_t, 256> kind{};
    std::array<char, 256> folded{};
};

constexpr Tables makeTables() {
    Tables t;
    for (int c = 0; c < 256; ++c) {
        std::uint8_t k = 0;
        if (c != ' ' && c != 0) k |= kText;
        if (c == ' ' || c == 0 || (c >= '\t' && c <= '\r')) k |= kSpacing;
        if (c == ' ' || (c >= '\t' && c <= '\r')) k |= kSpace;
        if (c < 32 || c == 127) k |= kControl;
        t.kind[c] = k;
        t.folded[c] = asciiLower(static_cast<char>(c));
    }
    // The capitals of code page 437 that have a small letter in it.
    constexpr std::array<std::array<int, 2>, 8> pairs = {{{0x80, 0x87},
                                                          {0x8E, 0x84},
                                                          {0x8F, 0x86},
                                                          {0x90, 0x82},
                                                          {0x92, 0x91},
                                                          {0x99, 0x94},
                                                          {0x9A, 0x81},
                                                          {0xA5, 0xA4}}};
    for (const auto& p : pairs) t.folded[p[0]] = static_cast<char>(p[1]);
    return t;
}

constexpr Tables kTables = makeTables();

// The lines of a record, the last one copied with room behind it: the sixteen-byte loads that start in it
// may reach past the record's end.
struct RecordLines {
    const char* record;
    alignas(16) char last[kLineWidth + 1 + 16];
    explicit RecordLines(std::string_view r) : record(r.data()) {
        std::memcpy(last, record + (kLines - 1) * kLineWidth, kLineWidth);
        std::memset(last + kLineWidth, ' ', sizeof last - kLineWidth);
    }
    const char* line(int k) const { return k == kLines ? last : record + (k - 1) * kLineWidth; }
};

// A hash of a text eight bytes at a time, in two lanes.
std::size_t hashText(const char* text, std::size_t n) {
    constexpr std::uint64_t kOdd1 = 0x9E3779B97F4A7C15ull, kOdd2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t a = n * kOdd1, b = ~n;
    std::size_t i = 0;
    const auto word = [&](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, text + at, 8);
        return w;
    };
    for (; i + 16 <= n; i += 16) {
        a = (a ^ word(i)) * kOdd1;
        a ^= a >> 29;
        b = (b ^ word(i + 8)) * kOdd2;
        b ^= b >> 31;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, text + i, n - i > 8 ? 8 : n - i);
    a = (a ^ tail) * kOdd1;
    if (n - i > 8) {
        std::uint64_t more = 0;
        std::memcpy(&more, text + i + 8, n - i - 8);
        b = (b ^ more) * kOdd2;
    }
    std::uint64_t h = (a ^ (b >> 23) ^ (b << 41)) * kOdd2;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}

// What the choice recogniser needs of a line: where its first and last bytes that it does not trim are.
struct LineBounds {
    int first = 0;       // kLineWidth when there is none
    int trimmedEnd = 0;  // the byte behind the last one
};

// The normalised text as it is written: words joined by one blank.
struct TextOut {
    char* at;
    char* begin;
    bool gap = false;  // spacing since the last word
};

// Line `k` a byte at a time.
LineBounds scanLineBytewise(const char* line, int k, QuestionScan& s, TextOut& out) {
    LineBounds b{kLineWidth, 0};
    unsigned all = 0;
    for (int i = 0; i < kLineWidth; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::uint8_t kind = kTables.kind[c];
        all |= kind;
        if (!(kind & kSpace)) {
            if (b.first == kLineWidth) b.first = i;
            b.trimmedEnd = i + 1;
        }
        if (kind & kControl) {
            if (s.controlBytes++ == 0) {
                s.firstControlLine = k;
                s.firstControlColumn = i + 1;
                s.firstControlByte = c;
            }
        }
        if (kind & kSpacing) {
            out.gap = true;
            continue;
        }
        if (out.gap && out.at != out.begin) *out.at++ = ' ';
        out.gap = false;
        *out.at++ = kTables.folded[c];
    }
    out.gap = true;
    if (all & kText) s.holdsText = true;
    return b;
}

#if defined(__SSE2__)
// Bits first to end - 1 of a 64-bit word whose bit 0 stands for byte `base`.
std::uint64_t spanBits(int first, int end, int base) {
    const auto upTo = [&](int n) {
        n -= base;
        return n <= 0 ? 0 : n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    };
    return upTo(end) & ~upTo(first);
}

// Line `k` sixteen bytes at a time. A line of printable ASCII (32 to 126) whose words are one blank apart
// is its own normalised text once folded: it is copied as one piece. Any other line goes a byte at a time.
// A bit per byte: bytes 0 to 63 in `low`, 64 to 78 in `high`.
LineBounds scanLine(const char* line, int k, QuestionScan& s, TextOut& out) {
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i del = _mm_set1_epi8(127);
    const auto load = [&](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 * j)); };
    const auto blanksOf = [&](__m128i v) -> std::uint64_t {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)));
    };
    // Signed, bytes 128 to 255 are below 0: below 32 or at 127 is anything but printable ASCII.
    const auto oddOf = [&](__m128i v) -> std::uint64_t {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, blank), _mm_cmpeq_epi8(v, del))));
    };
    const __m128i v0 = load(0), v1 = load(1), v2 = load(2), v3 = load(3), v4 = load(4);
    constexpr std::uint64_t kHighBytes = (std::uint64_t{1} << (kLineWidth - 64)) - 1;
    const std::uint64_t blanksLow =
        blanksOf(v0) | blanksOf(v1) << 16 | blanksOf(v2) << 32 | blanksOf(v3) << 48;
    const std::uint64_t blanksHigh = blanksOf(v4) & kHighBytes;
    const std::uint64_t odd = oddOf(v0) | oddOf(v1) | oddOf(v2) | oddOf(v3) | (oddOf(v4) & kHighBytes);
    const std::uint64_t wordsLow = ~blanksLow, wordsHigh = ~blanksHigh & kHighBytes;
    if (odd) return scanLineBytewise(line, k, s, out);
    if ((wordsLow | wordsHigh) == 0) {
        out.gap = true;
        return {kLineWidth, 0};
    }
    const int first = wordsLow ? __builtin_ctzll(wordsLow) : 64 + __builtin_ctzll(wordsHigh);
    const int end = wordsHigh ? 128 - __builtin_clzll(wordsHigh) : 64 - __builtin_clzll(wordsLow);
    // Two blanks side by side between the first word and the last: the line is not its own text.
    const std::uint64_t pairsLow = blanksLow & (blanksLow >> 1 | blanksHigh << 63);
    const std::uint64_t pairsHigh = blanksHigh & (blanksHigh >> 1);
    if ((pairsLow & spanBits(first, end, 0)) | (pairsHigh & spanBits(first, end, 64)))
        return scanLineBytewise(line, k, s, out);

    s.holdsText = true;
    if (out.at != out.begin) *out.at++ = ' ';
    const __m128i beforeA = _mm_set1_epi8('A' - 1), afterZ = _mm_set1_epi8('Z' + 1),
                  toSmall = _mm_set1_epi8(32);
    for (int i = first; i < end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.at + (i - first)),
                         _mm_add_epi8(v, _mm_and_si128(capital, toSmall)));
    }
    out.at += end - first;
    out.gap = true;
    return {first, end};
}
#else
LineBounds scanLine(const char* line, int k, QuestionScan& s, TextOut& out) {
    return scanLineBytewise(line, k, s, out);
}
#endif

// choiceMark for a line whose first byte that is no blank is at `first`: where the mark ends, 0 for none.
int choiceMarkEnd(const char* line, int first, char letter) {
    int i = first;
    if (i < kLineWidth && line[i] == '(') ++i;
    if (i >= kLineWidth || line[i] != letter) return 0;
    if (++i >= kLineWidth || (line[i] != ')' && line[i] != '.' && line[i] != ':')) return 0;
    if (++i < kLineWidth && !(kTables.kind[static_cast<unsigned char>(line[i])] & kSpace)) return 0;
    while (i < kLineWidth && (kTables.kind[static_cast<unsigned char>(line[i])] & kSpace)) ++i;
    return i;
}

template <bool kBytewise>
QuestionScan scanWith(std::string_view record) {
    QuestionScan s;
    const RecordLines r(record);
    char text[kNormalisedTextMax + 16];  // sixteen-byte stores may reach behind the text
    TextOut out{text, text};
    std::array<LineBounds, kLines + 1> bounds{};
    for (int k = 1; k <= kLines; ++k)
        bounds[k] = kBytewise ? scanLineBytewise(r.line(k), k, s, out) : scanLine(r.line(k), k, s, out);
    s.textHash = hashText(text, static_cast<std::size_t>(out.at - text));

    // The choices, as recogniseChoices finds them.
    int last = kLines;
    while (last > 0 && bounds[last].trimmedEnd == 0) --last;
    int count = 0;
    unsigned blank = 0;
    for (int k = 1; k <= last; ++k) {
        const char letter = letterOf(count);
        if (count < 5) {
            if (const int mark = choiceMarkEnd(r.line(k), bounds[k].first, letter)) {
                if (bounds[k].trimmedEnd <= mark) blank |= 1u << count;
                ++count;
                continue;
            }
        }
        if (count > 0 && bounds[k].trimmedEnd > 0) blank &= ~(1u << (count - 1));
    }
    if (count >= 2) {
        s.choiceCount = count;
        s.blankChoices = blank;
    }

    const char* line1 = r.line(1);
    s.hidden = line1[0] == '0';
    s.line1Full = line1[kLineWidth - 1] != ' ' && line1[kLineWidth - 1] != '\0';
    s.answer = record[static_cast<std::size_t>(kFields[8].first)];
    s.masterNumber = decodeTwoByte(record.substr(static_cast<std::size_t>(kFields[10].first), 2));
    return s;
}

}  // namespace

QuestionScan scanQuestion(std::string_view record) {
    return scanWith<false>(record);
}

QuestionScan scanQuestionBytewise(std::string_view record) {
    return scanWith<true>(record);
}

std::size_t normaliseText(std::string_view record, char* out) {
    return normalisedText(record, out).length;
}

NormalisedText normalisedText(std::string_view record, char* out) {
    const RecordLines r(record);
    char text[kNormalisedTextMax + 16];
    TextOut o{text, text};
    QuestionScan s;
    for (int k = 1; k <= kLines; ++k) scanLine(r.line(k), k, s, o);
    const auto n = static_cast<std::size_t>(o.at - text);
    std::memcpy(out, text, n);
    return {s.holdsText, hashText(text, n), n};
}

}  // namespace marvent
