#include "formats/json_plain.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/input_text.h"

namespace marvent {

namespace {

// The bytes a string holds as they are: ASCII but for controls, the quote and the backslash.
constexpr auto kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;

std::uint64_t eight(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

constexpr std::uint64_t kLows = ~kHighs;

// 0x80 in each byte of x that is 0, and only there.
constexpr std::uint64_t zeros(std::uint64_t x) {
    return ~(((x & kLows) + kLows) | x | kLows);
}
constexpr std::uint64_t bytesOf(std::uint64_t x, char c) {
    return zeros(x ^ (kOnes * static_cast<unsigned char>(c)));
}

// The bytes of the eight at p that end a run (0x80 in each): of blanks; of plain bytes (as kPlainByte).
std::uint64_t notBlank(const char* p) {
    const std::uint64_t x = eight(p);
    return ~(bytesOf(x, ' ') | bytesOf(x, '\n') | bytesOf(x, '\r') | bytesOf(x, '\t')) & kHighs;
}
std::uint64_t notPlain(const char* p) {
    const std::uint64_t x = eight(p);
    // Below 0x20: an ASCII byte that 0x60 does not carry into its top bit.
    const std::uint64_t control = ~((x & kLows) + kOnes * 0x60) & kHighs;
    return (x & kHighs) | control | bytesOf(x, '"') | bytesOf(x, '\\');
}

#if defined(__SSE2__)
// The same for sixteen bytes, a bit each (bit 0 for the first).
unsigned notBlank16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i blank = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
    return ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFF;
}
unsigned notPlain16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed, the bytes from 0x80 on are below 0x20 too.
    const __m128i odd = _mm_or_si128(
        _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
    return static_cast<unsigned>(_mm_movemask_epi8(odd));
}
#endif

// The first of eight bytes that a mask of them marks (not 0), counted in the text's order.
int firstMarked(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) >> 3;
    return std::countl_zero(mask) >> 3;
}

// One walk over the text: with a handler, giving it the events; without, only telling whether the text
// is plain. Emitting is done only on plain text, so it stops only where the handler asks.
class PlainJson {
  public:
    PlainJson(std::string_view text, PlainJsonSax* sax, std::size_t* at, std::size_t* stringEnd)
        : begin_(text.data()),
          p_(begin_),
          end_(begin_ + text.size()),
          sax_(sax),
          at_(at),
          stringEnd_(stringEnd) {}

    bool run() {
        blanks();
        if (!value(0)) return false;
        blanks();
        return p_ == end_;
    }

  private:
    void blanks() {
        // Mostly there are none, or one between a member's name and its value: no blank is above ' '.
        const auto above = [](char c) { return static_cast<unsigned char>(c) > ' '; };
        if (p_ != end_ && above(*p_)) return;
        if (end_ - p_ >= 2 && *p_ == ' ' && above(p_[1])) {
            ++p_;
            return;
        }
        over<Run::Blanks>();
    }

    // p_ moved over the bytes that a string holds as they are.
    void plainRun() { over<Run::Plain>(); }

    enum class Run { Blanks, Plain };
    // p_ moved over a run of blanks or of plain bytes, many bytes at a time.
    template <Run kRun>
    void over() {
#if defined(__SSE2__)
        while (end_ - p_ >= 16) {
            if (const unsigned end = kRun == Run::Blanks ? notBlank16(p_) : notPlain16(p_)) {
                p_ += std::countr_zero(end);
                return;
            }
            p_ += 16;
        }
#endif
        while (end_ - p_ >= 8) {
            if (const std::uint64_t end = kRun == Run::Blanks ? notBlank(p_) : notPlain(p_)) {
                p_ += firstMarked(end);
                return;
            }
            p_ += 8;
        }
        const auto in = [](char c) {
            return kRun == Run::Blanks ? c == ' ' || c == '\n' || c == '\r' || c == '\t'
                                       : kPlainByte[static_cast<unsigned char>(c)];
        };
        while (p_ < end_ && in(*p_)) ++p_;
    }

    bool value(int depth) {
        if (p_ == end_) return false;
        if (at_) *at_ = static_cast<std::size_t>(p_ - begin_);
        switch (*p_) {
            case '{': return object(depth);
            case '[': return array(depth);
            case '"':
                if (!string()) return false;
                if (stringEnd_) *stringEnd_ = static_cast<std::size_t>(p_ - begin_);
                return !sax_ || (escaped_ ? sax_->string(text_) : sax_->plainString(plain_));
            case 't': return literal("true", 4) && (!sax_ || sax_->boolean(true));
            case 'f': return literal("false", 5) && (!sax_ || sax_->boolean(false));
            case 'n': return literal("null", 4) && (!sax_ || sax_->null());
            default: return integer();
        }
    }

    bool literal(const char* word, std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool integer() {
        const bool minus = *p_ == '-';
        const char* digits = p_ + (minus ? 1 : 0);
        const char* q = digits;
        while (q < end_ && *q >= '0' && *q <= '9' && q - digits <= 18) ++q;
        const std::size_t n = static_cast<std::size_t>(q - digits);
        if (n == 0 || n > 18 || (n > 1 && *digits == '0')) return false;
        if (q < end_ && (*q == '.' || *q == 'e' || *q == 'E')) return false;
        std::uint64_t v = 0;
        for (const char* d = digits; d < q; ++d) v = v * 10 + static_cast<std::uint64_t>(*d - '0');
        p_ = q;
        if (!sax_) return true;
        return minus ? sax_->number_integer(-static_cast<std::int64_t>(v)) : sax_->number_unsigned(v);
    }

    bool object(int depth) {
        if (depth >= kMostNesting) return false;
        ++p_;
        if (sax_ && !sax_->start_object(static_cast<std::size_t>(-1))) return false;
        blanks();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return !sax_ || sax_->end_object();
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            if (at_) *at_ = static_cast<std::size_t>(p_ - begin_);
            if (!string()) return false;
            if (sax_ && !escaped_) text_.assign(plain_);
            if (sax_ && !sax_->key(text_)) return false;
            blanks();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            blanks();
            if (!value(depth + 1)) return false;
            blanks();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return !sax_ || sax_->end_object();
            }
            if (*p_ != ',') return false;
            ++p_;
            blanks();
        }
    }

    bool array(int depth) {
        if (depth >= kMostNesting) return false;
        ++p_;
        if (sax_ && !sax_->start_array(static_cast<std::size_t>(-1))) return false;
        blanks();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return !sax_ || sax_->end_array();
        }
        for (;;) {
            if (!value(depth + 1)) return false;
            blanks();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return !sax_ || sax_->end_array();
            }
            if (*p_ != ',') return false;
            ++p_;
            blanks();
        }
    }

    static bool within(const char* p, unsigned lo, unsigned hi) {
        const auto c = static_cast<unsigned char>(*p);
        return c >= lo && c <= hi;
    }

    // The bytes of a well-formed UTF-8 character at p_ of two to four bytes; 0 if it is not one.
    std::size_t character() const {
        const auto c = static_cast<unsigned char>(*p_);
        const std::size_t left = static_cast<std::size_t>(end_ - p_);
        auto tail = [&](std::size_t n, unsigned lo, unsigned hi) -> std::size_t {
            if (left < n || !within(p_ + 1, lo, hi)) return 0;
            for (std::size_t i = 2; i < n; ++i)
                if (!within(p_ + i, 0x80, 0xBF)) return 0;
            return n;
        };
        if (c >= 0xC2 && c <= 0xDF) return tail(2, 0x80, 0xBF);
        if (c == 0xE0) return tail(3, 0xA0, 0xBF);
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return tail(3, 0x80, 0xBF);
        if (c == 0xED) return tail(3, 0x80, 0x9F);
        if (c == 0xF0) return tail(4, 0x90, 0xBF);
        if (c >= 0xF1 && c <= 0xF3) return tail(4, 0x80, 0xBF);
        if (c == 0xF4) return tail(4, 0x80, 0x8F);
        return 0;
    }

    // The string at p_ (its opening quote) into text_ when emitting.
    bool string() {
        ++p_;
        const char* const first = p_;
        escaped_ = false;
        for (;;) {
            const char* run = p_;
            plainRun();
            if (sax_ && escaped_) text_.append(run, p_);
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (!escaped_) plain_ = std::string_view(first, static_cast<std::size_t>(p_ - first));
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                // From the first escape on, the value is made in text_.
                if (sax_ && !escaped_) text_.assign(first, p_);
                escaped_ = true;
                if (!escape()) return false;
                continue;
            }
            const std::size_t n = character();
            if (n == 0) return false;
            if (sax_ && escaped_) text_.append(p_, n);
            p_ += n;
        }
    }

    bool escape() {
        if (end_ - p_ < 2) return false;
        const char e = p_[1];
        const char* const shorts = "\"\"\\\\//b\bf\fn\nr\rt\t";
        for (const char* s = shorts; *s; s += 2) {
            if (*s != e) continue;
            if (sax_) text_.push_back(s[1]);
            p_ += 2;
            return true;
        }
        if (e != 'u' || end_ - p_ < 6) return false;
        unsigned code = 0;
        for (int i = 2; i < 6; ++i) {
            const char h = p_[i];
            const int d = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            code = code * 16 + static_cast<unsigned>(d);
        }
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        p_ += 6;
        if (!sax_) return true;
        if (code < 0x80) {
            text_.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            text_.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            text_.push_back(static_cast<char>(0xE0 | (code >> 12)));
            text_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        return true;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    PlainJsonSax* sax_;
    std::size_t* at_;
    std::size_t* stringEnd_;
    // The string read last: the text's own bytes where it holds no escape, else made in text_.
    bool escaped_ = false;
    std::string_view plain_;
    std::string text_;
};

}  // namespace

bool isPlainJson(std::string_view text) {
    return PlainJson(text, nullptr, nullptr, nullptr).run();
}

bool parsePlainJson(std::string_view text, PlainJsonSax& sax, std::size_t& at, std::size_t* stringEnd) {
    return PlainJson(text, &sax, &at, stringEnd).run();
}

}  // namespace marvent
