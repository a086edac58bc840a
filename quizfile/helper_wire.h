// The bytes that values travel in between marvent and a helper (quizfile/helper_process.h): numbers as
// 8 bytes in the machine's order (both ends are built together), texts and lists with their length first.
// A reader that runs past the end or meets a length larger than what is left stops and says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvent {

class WireWriter {
  public:
    void number(std::int64_t value);
    void real(double value);  // bit for bit
    void text(std::string_view value);
    void texts(const std::vector<std::string>& values);
    // Room for `more` bytes, so that a large message is not copied as it grows.
    void reserve(std::size_t more) { bytes_.reserve(bytes_.size() + more); }
    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

class WireReader {
  public:
    explicit WireReader(std::string_view bytes) : rest_(bytes) {}
    std::int64_t number();
    double real();
    std::string text();
    // The same, not copied: valid while the bytes read are.
    std::string_view textView();
    std::vector<std::string> texts();
    // A count of things each at least `least` bytes long: at most what the rest can hold.
    std::size_t count(std::size_t least = 8);
    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

}  // namespace marvent
