// The pages of a batch of scan files read on several threads: one thread decodes the files' pages in
// turn and hands each to the readers, at most a few pages ahead of them, so that memory is that of a few
// pages whatever the batch. A file or a page that cannot be decoded is a refused page like any other.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scanwork/page_result.h"

namespace marvent {

// A scan file's whole bytes, or false and why it cannot be read; each file is read only when its turn
// comes.
using ReadScanFile = std::function<bool(const std::string& name, std::string& bytes, std::string& why)>;

// The pages of the files `names` in order, each read with `layout`; `jobs` readers.
std::vector<PageResult> readPages(const std::vector<std::string>& names, const ReadScanFile& readFile,
                                  int dpi, int jobs, const PageLayout& layout);

}  // namespace marvent
