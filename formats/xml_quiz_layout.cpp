#include "formats/xml_quiz_layout.h"

namespace marvent {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Scan {
  public:
    explicit Scan(std::string_view text) : t_(text) {}

    std::optional<std::vector<XmlElementSpan>> quiz(int mostDepth) {
        std::vector<XmlElementSpan> spans;
        // A zero byte ends the whole's parse wherever it lies, even in a comment the scan passes over.
        if (t_.find('\0') != std::string_view::npos) return {};
        if (at("<?xml") && t_.size() > 5 && isSpace(t_[5]) && !skipPast("?>")) return {};
        if (!comments() || !at("<quiz")) return {};
        i_ += 5;
        spaces();
        if (!at(">")) return {};
        ++i_;
        for (;;) {
            if (!comments()) return {};
            if (at("</quiz")) break;
            if (!at("<") || at("</") || at("<!") || at("<?")) return {};
            XmlElementSpan span{i_, 0, false};
            std::string_view name;
            if (!element(mostDepth, name)) return {};
            span.end = i_;
            span.question = name == "question";
            spans.push_back(span);
        }
        i_ += 6;
        spaces();
        if (!at(">")) return {};
        ++i_;
        if (!comments() || i_ != t_.size()) return {};
        return spans;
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

}  // namespace

std::optional<std::vector<XmlElementSpan>> quizElementSpans(std::string_view text, int mostDepth) {
    return Scan(text).quiz(mostDepth);
}

}  // namespace marvent
