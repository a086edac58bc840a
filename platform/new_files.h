// The new files a process is writing (the PATH.new.XXXXXX of each whole-file replace), remembered so that
// an end by SIGTERM, SIGHUP or SIGINT removes them before the process ends. What a SIGKILL leaves, the
// next writer of the same file removes (FileSystem::removeLeftovers).
#pragma once

#include <string>

namespace marvent {

// `name` relative to the directory `dirFd`; forgotten again once it is renamed into place or removed.
void rememberNewFile(int dirFd, const std::string& name);
void forgetNewFile(int dirFd, const std::string& name);

// From now on SIGTERM, SIGHUP and SIGINT remove the remembered files, then end the process as the signal
// does by default (status 128 + signal). For the commands; the console program reads its signals itself.
void removeNewFilesOnSignal();

}  // namespace marvent
