// The pages of a batch of scan files read on several threads: one thread decodes the files' pages in
// turn and hands each to the readers, at most a few pages ahead of them, so that memory is that of a few
// pages whatever the batch. A file or a page that cannot be decoded is a refused page like any other.
#pragma once

#include <string>
#include <vector>

#include "scanwork/page_result.h"

namespace marvent {

struct ScanFile {
    std::string name;   // as given
    std::string bytes;  // the whole file
};

// The pages of `files` in order, each read with `layout`; `jobs` readers.
std::vector<PageResult> readPages(std::vector<ScanFile> files, int dpi, int jobs, const PageLayout& layout);

}  // namespace marvent
