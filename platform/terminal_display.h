// The display of the real terminal: renders the screen model at every present point and writes the bytes.
// present() runs on the program's thread; resize() and repaint() may come from the input thread (a window
// change, a continue after a stop) and repaint what was last presented, never touching the model.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "console/services.h"
#include "platform/renderer.h"
#include "platform/terminal.h"

namespace marvent {

class TerminalDisplay : public Display {
  public:
    TerminalDisplay(Terminal& terminal, bool backColourErase)
        : terminal_(terminal), renderer_(backColourErase) {}

    void present(const Screen& screen) override;
    void beep() override { terminal_.write("\a"); }

    void resize(Terminal::Size size);
    void repaint();
    // The terminal is smaller than 80x25 and shows the notice in place of the screen. Any thread.
    bool showsNotice() const { return notice_.load(std::memory_order_relaxed); }

    // Runs after every present (the frame pacer starts counting from there). Set before the program runs.
    std::function<void()> afterPresent;

  private:
    void renderLocked();

    Terminal& terminal_;
    std::mutex mutex_;
    Renderer renderer_;
    Frame frame_;
    bool haveFrame_ = false;
    std::uint64_t generation_ = 0;
    std::atomic<bool> notice_{false};
    std::string bytes_;
};

}  // namespace marvent
