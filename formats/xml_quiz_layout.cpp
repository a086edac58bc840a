#include "formats/xml_quiz_layout.h"

#include <cstring>

#include "quiz/parallel_work.h"

namespace marvent {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The root's elements found from a place between two of them, as far as a bound: where the scan stopped
// and whether it met the root's end tag there.
struct Run {
    std::vector<XmlElementSpan> spans;
    std::size_t next = 0;
    bool ok = false;
    bool ended = false;
};

class Scan {
  public:
    Scan(std::string_view text, std::size_t at) : t_(text), i_(at) {}
    std::size_t at() const { return i_; }

    // An optional "<?xml ...?>", then spaces and comments up to past "<quiz>".
    bool prolog() {
        if (at("<?xml") && t_.size() > 5 && isSpace(t_[5]) && !skipPast("?>")) return false;
        if (!comments() || !at("<quiz")) return false;
        i_ += 5;
        spaces();
        if (!at(">")) return false;
        ++i_;
        return true;
    }

    // The root's elements from the cursor, a place between two of them, up to the root's end tag or the
    // first element that begins at or past `bound`.
    Run children(std::size_t bound, int mostDepth) {
        Run run;
        for (;;) {
            if (!comments()) return run;
            if (at("</quiz") || i_ >= bound) {
                run.ended = at("</quiz");
                run.next = i_;
                run.ok = true;
                return run;
            }
            if (!at("<") || at("</") || at("<!") || at("<?")) return run;
            XmlElementSpan span{i_, 0, false};
            std::string_view name;
            if (!element(mostDepth, name)) return run;
            span.end = i_;
            span.question = name == "question";
            run.spans.push_back(span);
        }
    }

    // From the root's end tag to the text's end: spaces and comments only.
    bool epilog() {
        i_ += 6;
        spaces();
        if (!at(">")) return false;
        ++i_;
        return comments() && i_ == t_.size();
    }

  private:
    bool at(std::string_view s) const { return t_.substr(i_).starts_with(s); }
    void spaces() {
        while (i_ < t_.size() && isSpace(t_[i_])) ++i_;
    }
    bool skipPast(std::string_view end) {
        const std::size_t found = t_.find(end, i_);
        if (found == std::string_view::npos) return false;
        i_ = found + end.size();
        return true;
    }
    // Spaces and comments; false at a comment without its end.
    bool comments() {
        for (;;) {
            spaces();
            if (!at("<!--")) return true;
            i_ += 4;
            if (!skipPast("-->")) return false;
        }
    }
    // A start tag from its '<' to past its '>' (a '>' in a quoted value is passed over): its name, and
    // whether it closes itself.
    bool startTag(std::string_view& name, bool& closed) {
        const std::size_t begin = ++i_;
        while (i_ < t_.size() && !isSpace(t_[i_]) && t_[i_] != '>' && t_[i_] != '/') ++i_;
        name = t_.substr(begin, i_ - begin);
        if (name.empty()) return false;
        for (char quote = 0; i_ < t_.size(); ++i_) {
            const char c = t_[i_];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                closed = t_[i_ - 1] == '/';
                ++i_;
                return true;
            }
        }
        return false;
    }
    // The element whose '<' is at the cursor, a child of the root, to past its end.
    bool element(int mostDepth, std::string_view& name) {
        bool closed = false;
        if (mostDepth < 2 || !startTag(name, closed)) return false;
        std::string_view inner;
        for (int depth = 2; !closed && depth >= 2;) {
            const std::size_t lt = t_.find('<', i_);
            if (lt == std::string_view::npos) return false;
            i_ = lt;
            if (at("<!--")) {
                i_ += 4;
                if (!skipPast("-->")) return false;
            } else if (at("<![CDATA[")) {
                i_ += 9;
                if (!skipPast("]]>")) return false;
            } else if (at("<?")) {
                if (!skipPast("?>")) return false;
            } else if (at("<!")) {
                return false;
            } else if (at("</")) {
                if (!skipPast(">")) return false;
                --depth;
            } else {
                bool innerClosed = false;
                if (++depth > mostDepth || !startTag(inner, innerClosed)) return false;
                if (innerClosed) --depth;
            }
        }
        return true;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

// Where a question element seems to begin in [from, to) of `text`: a guess, which the scan from the
// element before proves or not; npos for none.
std::size_t likelyQuestion(std::string_view text, std::size_t from, std::size_t to) {
    constexpr std::string_view tag = "<question";
    for (std::size_t p = text.find(tag, from); p != std::string_view::npos && p < to;
         p = text.find(tag, p + 1)) {
        const char after = p + tag.size() < text.size() ? text[p + tag.size()] : '\0';
        const char before = p > 0 ? text[p - 1] : '\0';
        if ((isSpace(after) || after == '>' || after == '/') && (isSpace(before) || before == '>')) return p;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::vector<XmlElementSpan>> quizElementSpans(std::string_view text, int mostDepth,
                                                            unsigned parts) {
    parts = std::max(1u, parts);
    // A zero byte ends the whole's parse wherever it lies, even in a comment the scan passes over.
    const auto noZero = [&](unsigned, std::size_t k) {
        const std::size_t from = text.size() * k / parts, to = text.size() * (k + 1) / parts;
        return to == from || std::memchr(text.data() + from, '\0', to - from) == nullptr;
    };
    Scan head(text, 0);
    if (!everyPart(parts, parts, noZero) || !head.prolog()) return {};
    // The root's content in parts, each scanned from a guess at where its first element begins; a guess
    // holds when the part before stops just there (the scan from a place between two elements depends
    // on nothing before it), and a part whose guess fails is scanned again from there.
    const std::size_t first = head.at();
    std::vector<std::size_t> bounds(parts + 1), starts(parts);
    for (unsigned k = 0; k <= parts; ++k) bounds[k] = first + (text.size() - first) * k / parts;
    bounds[parts] = std::string_view::npos;
    std::vector<Run> runs(parts);
    const auto scan = [&](unsigned, std::size_t k) {
        starts[k] = k == 0 ? first : likelyQuestion(text, bounds[k], bounds[k + 1]);
        if (starts[k] != std::string_view::npos)
            runs[k] = Scan(text, starts[k]).children(bounds[k + 1], mostDepth);
        return true;
    };
    everyPart(parts, parts, scan);
    std::vector<XmlElementSpan> spans;
    std::size_t next = first;
    for (unsigned k = 0; k < parts; ++k) {
        if (starts[k] != next) runs[k] = Scan(text, next).children(bounds[k + 1], mostDepth);
        const Run& run = runs[k];
        if (!run.ok) return {};
        spans.insert(spans.end(), run.spans.begin(), run.spans.end());
        next = run.next;
        if (run.ended) {
            Scan tail(text, next);
            if (!tail.epilog()) return {};
            return spans;
        }
    }
    return {};
}

}  // namespace marvent
