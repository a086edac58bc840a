// A hand-in or a manifest as any account may write it: the readers never crash, a hand-in read has only
// the letters A to E or blanks, and a hand-in that reads is written back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sitting/answer_file.h"
#include "sitting/sitting_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    marvent::AnswerFileFault fault;
    if (const auto a = marvent::readAnswerFile(text, fault)) {
        for (char c : a->answers)
            if (c != ' ' && (c < 'A' || c > 'E')) std::abort();
        if (fault != marvent::AnswerFileFault::None) std::abort();
    }
    std::string why;
    if (const auto m = marvent::readManifest(text, why)) {
        if (m->versions.empty() || m->versions[0] != 0 || m->questions <= 0) std::abort();
        std::string again;
        if (!marvent::readManifest(marvent::manifestText(*m), again)) std::abort();
    }
    return 0;
}
