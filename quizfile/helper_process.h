// Helper executables: work that needs a heavy library (cairo and fontconfig for PDFs, pugixml for Moodle
// XML, and ICU, OpenCV, poppler, qrencode or zxing) runs in a program of its own, marvent-NAME, so that the
// marvent executable links none of them and every command and the console program start without loading
// them. A helper stands in lib/marvent/ beside the running executable (the build tree) or in
// ../lib/marvent/ from it (an installed bin/); cmake's install puts it in PREFIX/lib/marvent/.
//
// Like the file seam, this is declared here and made by the platform (platform/helper_process.cpp); a
// helper that is missing or cannot start is a HelperUnavailable, which a command reports with exit status 3
// and the console program as a device not available.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace marvent {

struct HelperUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a helper gave: its exit status (128 + the signal that ended it), its standard output and its
// standard error.
struct HelperResult {
    int status = -1;
    std::string output;
    std::string error;
};

// A helper running as a service, its standard input, output and error on pipes. Sending never blocks on a
// full output pipe: what the helper writes meanwhile is collected.
class HelperProcess {
  public:
    virtual ~HelperProcess() = default;  // a helper not finished is ended and waited for
    // False when the helper no longer reads (it ended).
    virtual bool send(std::string_view bytes) = 0;
    // Waits until the helper has written `count` bytes that no take moved; false when it ended before.
    virtual bool awaitOutput(std::size_t count) = 0;
    // Waits for the next `count` bytes of its output and moves them into `into` (what finish gives is
    // what no take moved); false when it ended before.
    virtual bool take(std::size_t count, std::string& into) = 0;
    // What it has written that no take moved and that has already been collected, without waiting.
    virtual std::string_view collected() const = 0;
    // Closes its input: the helper has all it will get, and may end once it has written its output.
    virtual void endInput() = 0;
    // Closes its input, collects the rest of its output and waits for it to end.
    virtual HelperResult finish() = 0;
};

// The path of marvent-NAME, or empty when it is in neither place.
std::string helperPath(const std::string& name);
// "marvent-NAME is not installed (...)": what a missing helper is told as.
std::string helperMissing(const std::string& name);
// Starts marvent-NAME with `arguments`; HelperUnavailable when it is missing or cannot start.
std::unique_ptr<HelperProcess> startHelper(const std::string& name,
                                           const std::vector<std::string>& arguments);
// Runs marvent-NAME with `input` as its whole standard input; HelperUnavailable as startHelper.
HelperResult runHelper(const std::string& name, const std::vector<std::string>& arguments,
                       std::string_view input);
// Runs marvent-NAME in place of this process (a whole command), its standard streams this process's.
// Returns only when it could not: the reason.
std::string execHelper(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace marvent
