/*
 * Output collects in the buffer until it fills or is synced; both paths go through drain, where
 * the first error stops later writes.
 */
#include "platform/standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace marvent {

bool StandardOutput::drain() {
    const char* p = pbase();
    while (p < pptr() && error_ == 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(pptr() - p));
        if (n >= 0) {
            // A short write advances only past the bytes taken; the loop sends the rest.
            p += n;
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
    setp(buffer_, buffer_ + sizeof buffer_);  // after a failure the rest is dropped
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type ch) {
    if (!drain()) return traits_type::eof();
    // The buffer was just emptied, so ch fits.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int StandardOutput::sync() {
    return drain() ? 0 : -1;
}

}  // namespace marvent
