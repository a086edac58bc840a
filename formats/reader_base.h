// What every exchange reader starts from: the input's text, and the questions it reads with the bound on
// how many it keeps and the sink they go to.
#pragma once

#include <cstddef>
#include <string_view>

#include "formats/imported_question.h"
#include "formats/source_text.h"
#include "formats/text_folding.h"

namespace marvent {

class ReaderBase {
  public:
    ReaderBase(std::string_view bytes, TextFolding* folding, std::size_t most, const QuestionSink& sink)
        : src_(bytes, folding) {
        in_.most = most;
        in_.sink = sink;
    }

  protected:
    SourceText src_;
    ImportedInput in_;
};

}  // namespace marvent
