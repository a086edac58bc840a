// An input's text with the places of its bytes, as diagnostics tell them (line and column from 1, columns
// in characters), and the text that a reader takes from it turned into the question file's bytes with
// every character the file cannot store told at its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_folding.h"

namespace marvent {

struct TextPlace {
    int line = 1;
    int column = 1;
};

enum class NoteKind { Error, Warning };

// An error or a warning about an input, at a place in it.
struct ImportNote {
    NoteKind kind = NoteKind::Error;
    TextPlace place;
    std::string message;
};

class SourceText {
  public:
    // `content` as read; a UTF-8 byte-order mark is not part of the text. With `folding`, text taken from
    // it folds the characters that the file cannot store where the folding's level says so.
    explicit SourceText(std::string_view content, TextFolding* folding = nullptr);
    TextFolding* folding() const { return folding_; }
    // The text without its byte-order mark: every offset counts from its first byte.
    std::string_view text() const { return text_; }
    TextPlace place(std::size_t offset) const;
    // The offset of a place (a column beyond its line gives the line's end).
    std::size_t offsetOf(TextPlace place) const;
    // Where the `nth` (from 0) occurrence of `needle` starts in [begin, end); `begin` when there is none.
    std::size_t find(std::string_view needle, int nth, std::size_t begin, std::size_t end) const;

  private:
    std::string_view text_;
    std::vector<std::size_t> lineStarts_;
    TextFolding* folding_;
};

// Text of an input in the file's bytes, one line at a time. The text given is what a reader made of the
// bytes in [begin, end) of the source (escapes resolved, markup dropped); a character that the file
// cannot store is folded where the source's folding says so, and otherwise an error (which ends with the
// fold that --fold would write) at its occurrence there (the same character's first, second, ... occurrence
// for its first, second, ... time in the text), or at `begin` when the source spells it another way.
class StorableText {
  public:
    StorableText(const SourceText& source, std::size_t begin, std::size_t end,
                 std::vector<ImportNote>& notes);
    // The same with the bounds given as places, turned into offsets only when a character must be told.
    StorableText(const SourceText& source, TextPlace begin, TextPlace end, std::vector<ImportNote>& notes);
    // One line of UTF-8 without its line end, as the file's bytes; the characters it cannot store are left
    // out and told.
    std::string line(std::string_view utf8);

  private:
    void findBounds();

    const SourceText& source_;
    std::size_t begin_ = 0, end_ = 0;
    TextPlace beginPlace_, endPlace_;
    bool boundsKnown_ = true;
    std::vector<ImportNote>& notes_;
    std::vector<std::pair<std::string, int>> seen_;  // characters told so far and how often
};

}  // namespace marvent
