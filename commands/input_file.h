// An input named on a command line, read whole: a file (under a shared lock, mapped into memory where the
// file system can, so that only what is read of it takes memory) or "-" for standard input.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// The bytes of an input, held (and its file open and locked) for as long as this lives.
class InputBytes {
  public:
    InputBytes() = default;
    explicit InputBytes(std::string bytes) : owned_(std::move(bytes)), view_(owned_) {}
    InputBytes(std::unique_ptr<File> file, std::string_view mapped) : file_(std::move(file)), view_(mapped) {}
    InputBytes(InputBytes&& other) noexcept { *this = std::move(other); }
    InputBytes& operator=(InputBytes&& other) noexcept;

    std::string_view bytes() const { return view_; }

  private:
    std::string owned_;
    std::unique_ptr<File> file_;
    std::string_view view_;
};

// The bytes of `name`, mapped where they can be; nothing when it cannot be read, told on standard error,
// with the status: 1 for a missing file, 3 for one that cannot be used.
std::optional<InputBytes> mapInputFile(CommandContext& context, Diagnostics& diagnostics,
                                       const std::string& name, ExitStatus& status);
// The same bytes as a string of their own.
std::optional<std::string> readInputFile(CommandContext& context, Diagnostics& diagnostics,
                                         const std::string& name, ExitStatus& status);

}  // namespace marvent
