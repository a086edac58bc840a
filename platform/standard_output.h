// Standard output for the commands: written with write(2), the first failure kept with its errno, so that
// a command can tell why its output was lost ("marvent: standard output: No space left on device", exit
// 3) and a closed pipe can end it silently with status 141, as a pipe's reader expects.
#pragma once

#include <streambuf>
#include <string>

namespace marvent {

class StandardOutput : public std::streambuf {
  public:
    StandardOutput() { setp(buffer_, buffer_ + sizeof buffer_); }
    ~StandardOutput() override { (void)sync(); }
    // 0, or the errno of the first write that failed.
    int error() const { return error_; }

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;

  private:
    bool drain();

    char buffer_[64 * 1024];
    int error_ = 0;
};

}  // namespace marvent
