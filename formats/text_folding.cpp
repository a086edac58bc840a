/*
 * Keeps the replacements for characters that the question file cannot store and counts their use.
 * fold answers from known_ and notes an unknown code in wanted_; foldRequest writes such codes
 * out, and learnFoldReply takes the answers in through learn, so that later calls of fold can use
 * them. Two pairs of functions carry this state as bytes: one the level and the known folds, the
 * other the wanted codes and the counts. In each pair, writer and reader must keep the same order
 * of fields.
 */
#include "formats/text_folding.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "codepage/utf8.h"
#include "formats/input_text.h"
#include "quizfile/helper_wire.h"

namespace marvent {

// The result points to bytes held in known_, so use it before the next learn. Null means that the
// character is not folded.
const std::string* TextFolding::fold(char32_t code) {
    const auto it = known_.find(code);
    if (it == known_.end()) {
        // Noted whatever the level is, so that suggestion can name the fold once it is learnt,
        // even where the level does not apply it.
        if (std::find(wanted_.begin(), wanted_.end(), code) == wanted_.end()) wanted_.push_back(code);
        return nullptr;
    }
    const Known& k = it->second;
    const bool folds = level_ == FoldLevel::Letters || (level_ == FoldLevel::Punctuation && !k.letter);
    // Empty bytes mark a code that was learnt but has no usable fold; being known, it is not asked
    // for again.
    if (k.bytes.empty() || !folds) return nullptr;
    // foldedAt_ gives the index of a code in folded_, which keeps the order of first use.
    const auto [at, added] = foldedAt_.try_emplace(code, folded_.size());
    if (added) folded_.push_back({code, k.utf8, 0});
    ++folded_[at->second].count;
    return &k.bytes;
}

std::string TextFolding::suggestion(char32_t code) const {
    const auto it = known_.find(code);
    if (it == known_.end() || it->second.bytes.empty()) return "";
    return std::string(it->second.letter ? " (--fold=letters writes " : " (--fold writes ") +
           it->second.utf8 + ")";
}

void TextFolding::learn(char32_t code, bool letter, std::string_view utf8) {
    Known k{letter, std::string(utf8), {}};
    std::vector<Unstorable> bad;
    k.bytes = toFileText(utf8, bad);
    if (!bad.empty()) k.utf8.clear(), k.bytes.clear();  // a fold the file cannot store is none
    known_[code] = std::move(k);
    std::erase(wanted_, code);
}

std::vector<TextFolding::Folded> TextFolding::takeFolded() {
    // The indices refer to folded_, so both must be emptied together.
    foldedAt_.clear();
    return std::exchange(folded_, {});
}

void TextFolding::addFolded(const Folded& f) {
    const auto [at, added] = foldedAt_.try_emplace(f.code, folded_.size());
    if (added) folded_.push_back({f.code, f.utf8, 0});
    folded_[at->second].count += f.count;
}

std::vector<TextFolding::Entry> TextFolding::knownFolds() const {
    std::vector<Entry> out;
    for (const auto& [code, k] : known_) out.push_back({code, k.letter, k.utf8});
    return out;
}

std::string foldingBytes(const TextFolding& folding) {
    WireWriter w;
    w.number(static_cast<std::int64_t>(folding.level()));
    const std::vector<TextFolding::Entry> known = folding.knownFolds();
    w.number(static_cast<std::int64_t>(known.size()));
    for (const TextFolding::Entry& e : known) {
        w.number(e.code);
        w.number(e.letter ? 1 : 0);
        // The file's bytes are not sent: learn makes them again from the UTF-8 text.
        w.text(e.utf8);
    }
    return w.take();
}

bool readFoldingBytes(std::string_view bytes, TextFolding& folding) {
    WireReader r(bytes);
    const std::int64_t level = r.number();
    // Tested before the cast, so that no value outside the three levels becomes a FoldLevel.
    if (level < 0 || level > 2) return false;
    // Replaces everything `folding` held. When false is returned later, some folds may already be
    // learnt.
    folding = TextFolding(static_cast<FoldLevel>(level));
    for (std::size_t n = r.count(24); n > 0 && r.ok(); --n) {
        const auto code = static_cast<char32_t>(r.number());
        const bool letter = r.number() != 0;
        folding.learn(code, letter, r.text());
    }
    return r.ok() && r.atEnd();
}

std::string foldUseBytes(TextFolding& folding) {
    WireWriter w;
    w.number(static_cast<std::int64_t>(folding.wanted().size()));
    for (char32_t c : folding.wanted()) w.number(c);
    // Takes the counts away, so a second call does not report the same uses again; the wanted
    // codes stay.
    const std::vector<TextFolding::Folded> folded = folding.takeFolded();
    w.number(static_cast<std::int64_t>(folded.size()));
    for (const TextFolding::Folded& f : folded) {
        w.number(f.code);
        w.text(f.utf8);
        w.number(f.count);
    }
    return w.take();
}

bool readFoldUseBytes(std::string_view bytes, TextFolding& folding) {
    WireReader r(bytes);
    // Called for its side effect: a code not known here joins wanted_, once however often it is
    // named.
    for (std::size_t n = r.count(); n > 0 && r.ok(); --n) folding.fold(static_cast<char32_t>(r.number()));
    for (std::size_t n = r.count(24); n > 0 && r.ok(); --n) {
        TextFolding::Folded f;
        f.code = static_cast<char32_t>(r.number());
        f.utf8 = r.text();
        f.count = static_cast<int>(r.number());
        folding.addFolded(f);
    }
    return r.ok() && r.atEnd();
}

std::string foldRequest(const std::vector<char32_t>& codes) {
    std::string out;
    for (char32_t c : codes) {
        appendUtf8(c, out);
        out += '\n';
    }
    return out;
}

// Expects one line per code, in the order of `codes`: L for a letter or S for another character, a
// tab, then the fold. "S", tab, "-" teaches "-" for a character that is not a letter, and nothing
// after the tab teaches that there is no fold.
bool learnFoldReply(std::string_view reply, const std::vector<char32_t>& codes, TextFolding& folding) {
    for (char32_t c : codes) {
        const std::size_t end = reply.find('\n');
        if (end == std::string_view::npos) return false;
        const std::string_view line = reply.substr(0, end);
        if (line.size() < 2 || (line[0] != 'L' && line[0] != 'S') || line[1] != '\t') return false;
        folding.learn(c, line[0] == 'L', line.substr(2));
        reply.remove_prefix(end + 1);
    }
    // Text left over means that the reply does not match the codes, which is a failure although
    // the lines before it are learnt.
    return reply.empty();
}

std::string foldedMessage(const TextFolding::Folded& f) {
    std::string out = std::to_string(f.count) + " x " + codePointName(f.code) + " ";
    appendUtf8(f.code, out);
    return out + " folded to " + f.utf8;
}

}  // namespace marvent
