/* The floor a command is measured against: a process that reads its input once and writes outputs of
 * the same sizes with the same syncs (each a new file beside the output, synced, renamed over it, the
 * folder synced), or to standard output when an output is "-".
 *   floor INPUT SIZE OUTPUT [SIZE OUTPUT]...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char block[1 << 20];

static int writeAll(int fd, size_t size) {
    while (size > 0) {
        const size_t n = size < sizeof block ? size : sizeof block;
        const ssize_t w = write(fd, block, n);
        if (w <= 0) return -1;
        size -= (size_t)w;
    }
    return 0;
}

static int writeOutput(size_t size, const char* name) {
    if (strcmp(name, "-") == 0) return writeAll(1, size);
    char temp[4096], dir[4096];
    snprintf(temp, sizeof temp, "%s.new.XXXXXX", name);
    snprintf(dir, sizeof dir, "%s", name);
    const int out = mkstemp(temp);
    if (out < 0 || writeAll(out, size) != 0 || fsync(out) != 0 || close(out) != 0) return -1;
    if (rename(temp, name) != 0) return -1;
    const int d = open(dirname(dir), O_RDONLY | O_DIRECTORY);
    if (d < 0 || fsync(d) != 0) return -1;
    return close(d);
}

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        fputs("usage: floor INPUT SIZE OUTPUT [SIZE OUTPUT]...\n", stderr);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    if (in < 0) return 1;
    while (read(in, block, sizeof block) > 0) {
    }
    close(in);
    for (int i = 2; i + 1 < argc; i += 2)
        if (writeOutput(strtoull(argv[i], NULL, 10), argv[i + 1]) != 0) return 1;
    return 0;
}
