// Folding: for a character that code page 437 lacks, the nearest text that it holds (’ to ', — to -, … to
// ..., Ł to L), as the fold helper (marvent-fold, with ICU) finds it. The readers consult the folds while
// they turn text into the file's bytes; a character whose fold is not known yet is noted as wanted, so
// that a command asks the helper once for all of them and reads again. A character that the code page
// holds is never folded.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marvent {

// What is folded: nothing, punctuation, symbols and spaces (--fold), or letters too (--fold=letters).
enum class FoldLevel { None, Punctuation, Letters };

class TextFolding {
  public:
    explicit TextFolding(FoldLevel level = FoldLevel::None) : level_(level) {}
    FoldLevel level() const { return level_; }

    // The file's bytes that `code` folds to at this level, counted as used; nothing when it is not folded
    // (unknown, nothing folds it, or a letter below --fold=letters). An unknown character is wanted.
    const std::string* fold(char32_t code);
    // What an error about `code` ends with: " (--fold writes ')", " (--fold=letters writes L)", or
    // nothing when no fold is known.
    std::string suggestion(char32_t code) const;

    // The characters met whose folds are not known, in the order met.
    const std::vector<char32_t>& wanted() const { return wanted_; }
    // A fold told by the helper (UTF-8; empty when nothing folds it), which ends its being wanted.
    void learn(char32_t code, bool letter, std::string_view utf8);
    void clearWanted() { wanted_.clear(); }

    struct Folded {
        char32_t code;
        std::string utf8;  // its fold
        int count;
    };
    // The characters folded since the last call, in the order of their first fold, and how often.
    std::vector<Folded> takeFolded();
    // Folds made elsewhere (a reader in a helper), counted as if made here.
    void addFolded(const Folded& f);

    struct Entry {
        char32_t code;
        bool letter;
        std::string utf8;
    };
    std::vector<Entry> knownFolds() const;

  private:
    struct Known {
        bool letter = false;
        std::string utf8, bytes;  // empty: nothing folds it
    };
    FoldLevel level_;
    std::unordered_map<char32_t, Known> known_;
    std::vector<char32_t> wanted_;
    std::vector<Folded> folded_;
    std::unordered_map<char32_t, std::size_t> foldedAt_;  // index in folded_
};

// The fold helper's wire. Asked: each character's UTF-8 and a line end. Told: for each, in the same order,
// "L" (a letter) or "S" (anything else), a tab, its fold in UTF-8 (empty when nothing folds it) and a
// line end.
std::string foldRequest(const std::vector<char32_t>& codes);
// The folds of a reply learnt into `folding`; false when the reply does not answer `codes`.
bool learnFoldReply(std::string_view reply, const std::vector<char32_t>& codes, TextFolding& folding);

// A folding carried to a reader in a helper and back: its level and folds there, what it wanted and
// folded back.
std::string foldingBytes(const TextFolding& folding);
bool readFoldingBytes(std::string_view bytes, TextFolding& folding);
std::string foldUseBytes(TextFolding& folding);  // takes the folded
bool readFoldUseBytes(std::string_view bytes, TextFolding& folding);

// "14 x U+2019 ’ folded to '": the warning of one character folded.
std::string foldedMessage(const TextFolding::Folded& f);

}  // namespace marvent
