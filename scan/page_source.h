// The pages of a scan file as grey images, one at a time so that memory stays that of a page: a PDF
// rasterised by poppler at a given resolution, a PNG or JPEG image, a TIFF of one page or many. The kind
// is told by the file's first bytes, not by its name.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>

namespace marvent {

class PageSource {
  public:
    // `bytes` are the whole file (kept by the source), `path` its name for the readers that open it
    // themselves; nothing, and the reason in `error`, for a file that is no image or PDF it can read.
    static std::unique_ptr<PageSource> open(std::string bytes, const std::string& path, int dpi,
                                            std::string& error);
    virtual ~PageSource() = default;
    virtual int pages() const = 0;
    // Page `index` (from 0) as 8-bit grey; false and the reason when it cannot be decoded.
    virtual bool page(int index, cv::Mat& grey, std::string& error) = 0;
};

}  // namespace marvent
