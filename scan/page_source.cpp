/*
 * Picks a reader by a scan's first bytes and gives its pages as 8-bit grey images, decoded when
 * page() is called. The PDF and single-image readers take over the bytes and hold them; the TIFF
 * reader keeps the path and goes back to the file for each page, so the file must stay in place
 * while the source is in use. A broken PDF or TIFF is refused in open(), whereas a PNG or JPEG
 * that cannot be decoded shows only in page().
 */
#include "scan/page_source.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace marvent {

namespace {

void toGrey(const cv::Mat& image, cv::Mat& grey) {
    if (image.channels() == 1) {
        // An 8-bit grey image is shared with `grey`, not copied. 16-bit values are divided by 257,
        // which maps 65535 exactly to 255.
        if (image.depth() == CV_8U)
            grey = image;
        else
            image.convertTo(grey, CV_8U, image.depth() == CV_16U ? 1.0 / 257 : 1.0);
        return;
    }
    cv::cvtColor(image, grey, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    if (grey.depth() != CV_8U) grey.convertTo(grey, CV_8U, 1.0 / 257);
}

class PdfSource : public PageSource {
  public:
    PdfSource(std::string bytes, int dpi) : bytes_(std::move(bytes)), dpi_(dpi) {
        doc_.reset(poppler::document::load_from_raw_data(bytes_.data(), static_cast<int>(bytes_.size())));
        renderer_.set_render_hint(poppler::page_renderer::antialiasing, true);
        renderer_.set_render_hint(poppler::page_renderer::text_antialiasing, true);
        renderer_.set_image_format(poppler::image::format_gray8);
    }
    // Empty when the PDF can be read, else why not.
    std::string fault() const {
        if (!doc_) return "the PDF cannot be read";
        return doc_->is_locked() ? "the PDF is locked with a password" : "";
    }
    // Uses doc_ unchecked: open() gives out a PdfSource only after fault() has come back empty.
    int pages() const override { return doc_->pages(); }
    bool page(int index, cv::Mat& grey, std::string& error) override {
        std::unique_ptr<poppler::page> p(doc_->create_page(index));
        if (!p) {
            error = "the page cannot be opened";
            return false;
        }
        poppler::image image = renderer_.render_page(p.get(), dpi_, dpi_);
        // The view below reads one byte per pixel, so another format must not get through.
        if (!image.is_valid() || image.format() != poppler::image::format_gray8) {
            error = "the page cannot be rendered";
            return false;
        }
        cv::Mat view(image.height(), image.width(), CV_8UC1, image.data(),
                     static_cast<std::size_t>(image.bytes_per_row()));
        // The view only points into `image`, which dies at the return, so the pixels have to be
        // copied. Cloning also drops the padding at the row ends.
        grey = view.clone();
        return true;
    }

  private:
    std::string bytes_;  // poppler reads from them as long as the document lives
    // Declared after bytes_ and so destroyed before it, which keeps the buffer alive for as long
    // as the document may read it.
    std::unique_ptr<poppler::document> doc_;
    poppler::page_renderer renderer_;
    int dpi_;
};

class ImageSource : public PageSource {
  public:
    explicit ImageSource(std::string bytes) : bytes_(std::move(bytes)) {}
    int pages() const override { return 1; }
    bool page(int, cv::Mat& grey, std::string& error) override {
        // A header over bytes_ without a copy; the image is decoded anew at each call.
        const cv::Mat data(1, static_cast<int>(bytes_.size()), CV_8UC1, bytes_.data());
        const cv::Mat image = cv::imdecode(data, cv::IMREAD_GRAYSCALE);
        if (image.empty()) {
            error = "the image cannot be decoded";
            return false;
        }
        grey = image;
        return true;
    }

  private:
    std::string bytes_;
};

class TiffSource : public PageSource {
  public:
    TiffSource(std::string path, int pages) : path_(std::move(path)), pages_(pages) {}
    int pages() const override { return pages_; }
    bool page(int index, cv::Mat& grey, std::string& error) override {
        std::vector<cv::Mat> one;
        // Reads one page starting at `index`, not the whole file. UNCHANGED keeps depth and
        // channels as stored, which toGrey() then reduces.
        if (!cv::imreadmulti(path_, one, index, 1, cv::IMREAD_UNCHANGED) || one.empty() || one[0].empty()) {
            error = "the TIFF page cannot be decoded";
            return false;
        }
        toGrey(one[0], grey);
        return true;
    }

  private:
    std::string path_;
    int pages_;
};

bool startsWith(const std::string& bytes, std::string_view magic) {
    // compare() stops at the end of a shorter string, so a file of two bytes or none simply does
    // not match.
    return bytes.compare(0, magic.size(), magic) == 0;
}

}  // namespace

std::unique_ptr<PageSource> PageSource::open(std::string bytes, const std::string& path, int dpi,
                                             std::string& error) {
    if (startsWith(bytes, "%PDF-")) {
        // `bytes` is moved from here on, so this branch must return in either case and never reach
        // the tests below.
        auto pdf = std::make_unique<PdfSource>(std::move(bytes), dpi);
        error = pdf->fault();
        if (!error.empty()) return nullptr;
        return pdf;
    }
    if (startsWith(bytes, "II*") || startsWith(bytes, "MM\0*")) {
        std::size_t n = 0;
        try {
            // A decoder's exception and a count of zero end in the same refusal.
            n = cv::imcount(path, cv::IMREAD_UNCHANGED);
        } catch (const cv::Exception&) {
            n = 0;
        }
        if (n == 0) {
            error = "the TIFF file cannot be read";
            return nullptr;
        }
        return std::make_unique<TiffSource>(path, static_cast<int>(n));
    }
    if (startsWith(bytes, "\x89PNG") || startsWith(bytes, "\xff\xd8\xff"))
        return std::make_unique<ImageSource>(std::move(bytes));
    error = "no PDF, PNG, JPEG or TIFF file";
    return nullptr;
}

}  // namespace marvent
