/*
 * Finds a helper from the running program's own folder and executes it in this process, trying the
 * build layout before the installed one.
 */
#include "platform/helper_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace marvent {

namespace {

// The folder of the running program, as the kernel knows it.
std::string programFolder() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the length comes from n.
    std::string p(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

int execHelper(const std::string& name, char** argv) {
    const std::string folder = programFolder();
    const std::string program = "marvent-" + name;
    int error = ENOENT;
    for (const std::string& place : {folder + "/lib/marvent/", folder + "/../lib/marvent/"}) {
        const std::string path = place + program;
        // A successful execv discards this process's unwritten buffers, so output goes out first.
        std::cout.flush();
        execv(path.c_str(), argv);
        // A reason such as EACCES from the first place is not hidden by ENOENT from the second.
        if (errno != ENOENT) error = errno;
    }
    std::cerr << "marvent: " << name << ": cannot run its helper " << program << ": " << std::strerror(error)
              << "\n";
    return 3;
}

}  // namespace marvent
