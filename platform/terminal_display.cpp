/*
 * Keeps a copy of the last presented screen for later redraws; one mutex covers that copy, the
 * renderer and the byte buffer.
 */
#include "platform/terminal_display.h"

namespace marvent {

// The caller holds mutex_.
void TerminalDisplay::renderLocked() {
    if (!haveFrame_) return;
    bytes_.clear();
    renderer_.render(frame_, bytes_);
    if (!bytes_.empty()) terminal_.write(bytes_);
}

void TerminalDisplay::present(const Screen& screen) {
    {
        std::lock_guard lock(mutex_);
        // An unchanged generation skips both copy and rendering; haveFrame_ lets the first present
        // through whatever its generation.
        if (!haveFrame_ || screen.generation() != generation_) {
            frame_ = Frame::of(screen);
            generation_ = screen.generation();
            haveFrame_ = true;
            renderLocked();
        }
    }
    // Runs with the lock released, so the hook cannot hold up a resize.
    if (afterPresent) afterPresent();
}

void TerminalDisplay::resize(Terminal::Size size) {
    std::lock_guard lock(mutex_);
    renderer_.resize(size.rows, size.columns);
    notice_.store(!renderer_.fits(), std::memory_order_relaxed);
    renderLocked();
}

void TerminalDisplay::repaint() {
    std::lock_guard lock(mutex_);
    renderer_.invalidate();
    renderLocked();
}

}  // namespace marvent
