// The directory a command writes a set of files into (--output-dir): created when missing, its files named
// as the user will see them in messages, leftovers removed, and its entries made durable where the order of
// the files matters.
#pragma once

#include <memory>
#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

class OutputDirectory {
  public:
    // `name` as given on the command line; empty or "." for the current directory.
    OutputDirectory(CommandContext& context, std::string name);

    // Creates the directory when it is missing, with the directories above it. On failure the reason is
    // told and the status is not Done.
    ExitStatus open(Diagnostics& diagnostics);

    // Takes the directory's exclusive lock, held while `held` is open: a second writer of a set of files
    // into it is refused at once ("DIR is in use by another MARVENT", FileUnusable).
    ExitStatus lock(Diagnostics& diagnostics, std::unique_ptr<File>& held);

    // The path of `file` in it, as the command's file system and messages take it: "DIR/TEST-01.TXT".
    std::string path(const std::string& file) const;

    // Removes `file` when it is there; `removed` tells whether it was.
    ExitStatus remove(Diagnostics& diagnostics, const std::string& file, bool& removed);

    // Makes the creations, renames and removals in it so far durable.
    ExitStatus sync(Diagnostics& diagnostics);

  private:
    CommandContext& context_;
    std::string name_;
    std::string prefix_;
};

}  // namespace marvent
