// The one way a command writes a file it makes (an export, a printout, a version of a test, an item table):
// never over one of its inputs, written whole beside its place, synced and renamed into it, so that a
// reader sees the old file or the new one and never half of one. Outputs that are no regular file are
// written as they are: "-" is standard output; a character device or FIFO is written in place (never
// created or truncated); a socket, block device or directory is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// Refuses, before anything is written, an output that stands for the same file as an input (the question
// file among them) or as another output: device and inode of a file that exists, the directory and name
// of one that does not yet. "-" and empty names are left out. Usage (exit 2) naming both, else Done.
ExitStatus checkOutputs(CommandContext& context, Diagnostics& diagnostics,
                        const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

// Writes `bytes` as `path` ("-": standard output) through the whole-file replace
// (quizfile/whole_file_replace.h), a symbolic link followed to the file it leads to; an existing file
// keeps its permissions and owner, a new one gets 0644. On failure nothing is left behind, the reason is
// told, and the status is FileUnusable (Usage for an output that cannot be one).
ExitStatus writeOutputFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                           std::string_view bytes);

// A file to write and its bytes.
struct OutputFileBytes {
    std::string path;
    std::string bytes;
};

// Writes every file of `outputs` as writeOutputFile does, all of them or none: each is written whole and
// synced beside its place before the first is renamed into it, and a failure removes the new files that
// were renamed in before it. Two names of one file are refused (InputFault).
ExitStatus writeOutputFiles(CommandContext& context, Diagnostics& diagnostics,
                            const std::vector<OutputFileBytes>& outputs);

// The key's file beside a test's: "-KEY" before the extension ("T.pdf" to "T-KEY.pdf"), or at the end.
std::string keyFileName(const std::string& testPath);

// Whether `path` names an output that takes a stream as it comes rather than a file put in place: "-"
// or none (standard output), a character device, a FIFO or a socket.
bool isStreamOutput(CommandContext& context, const std::string& path);

}  // namespace marvent
