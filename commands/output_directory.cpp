/*
 * Names, locks and changes the files of one output directory through the context's file system.
 * The constructor settles the name once, and path() puts the prefix before a file name for file
 * calls and messages alike. open() goes first when the directory may be missing, and sync() after
 * the changes it is to make durable.
 */
#include "commands/output_directory.h"

#include <cerrno>

#include "commands/question_file.h"

namespace marvent {

OutputDirectory::OutputDirectory(CommandContext& context, std::string name)
    : context_(context), name_(std::move(name)) {
    // The current directory is kept as an empty name and prefix, so path("T.TXT") gives "T.TXT";
    // "out" and "out/" both give "out/T.TXT".
    if (name_ == ".") name_.clear();
    if (!name_.empty()) prefix_ = name_.back() == '/' ? name_ : name_ + "/";
}

ExitStatus OutputDirectory::open(Diagnostics& diagnostics) {
    if (name_.empty()) return ExitStatus::Done;
    if (const int e = context_.files.makeDirectory(name_)) {
        diagnostics.error(fileFailure(name_, e));
        return ExitStatus::FileUnusable;
    }
    return ExitStatus::Done;
}

ExitStatus OutputDirectory::lock(Diagnostics& diagnostics, std::unique_ptr<File>& held) {
    // A file system with no locks on directories (one in memory) has no other writer to keep out.
    if (const int e = context_.files.lockDirectory(name_.empty() ? "." : name_, held);
        e != 0 && e != ENOTSUP) {
        diagnostics.error(fileFailure(name_.empty() ? "." : name_, e));
        return ExitStatus::FileUnusable;
    }
    return ExitStatus::Done;
}

std::string OutputDirectory::path(const std::string& file) const {
    return prefix_ + file;
}

ExitStatus OutputDirectory::remove(Diagnostics& diagnostics, const std::string& file, bool& removed) {
    removed = false;
    const int e = context_.files.remove(path(file));
    if (e == 0) removed = true;
    // A file already gone counts as Done with `removed` false, so leftovers can be removed without
    // first asking whether they exist.
    if (e == 0 || e == ENOENT) return ExitStatus::Done;
    diagnostics.error(fileFailure(path(file), e));
    return ExitStatus::FileUnusable;
}

ExitStatus OutputDirectory::sync(Diagnostics& diagnostics) {
    if (const int e = context_.files.syncDirectory(path("KEYS.CSV"))) {
        diagnostics.error(fileFailure(name_.empty() ? "." : name_, e));
        return ExitStatus::FileUnusable;
    }
    return ExitStatus::Done;
}

}  // namespace marvent
