/*
 * Joins one console to the real terminal. enter() prepares the terminal, attach() then wires keys,
 * signals and frames to the console, and leave() undoes the setup. The handlers built in attach()
 * serve the input thread: they push keys and repaint directly, but hand the terminate and hang-up
 * actions to the traps as requests, so that these run at a checkpoint of the console and not in
 * the middle of its work.
 */
#include "platform/terminal_session.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codepage/cp437.h"
#include "platform/small_terminal_keys.h"

namespace marvent {

namespace {

// Whole nanoseconds: 1,000,000,000 / 60 gives 16,666,666, about 16.7 ms between frames.
constexpr std::chrono::nanoseconds kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

TermInfo terminalFacts() {
    const auto dirs =
        termInfoDirectories(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"));
    const char* term = std::getenv("TERM");
    // Without an entry, assume what every terminal of today does: erasing in the current background.
    return loadTermInfo(term ? term : "", dirs).value_or(TermInfo{true, {}});
}

}  // namespace

// The signals first, before any thread starts, so that every thread has them blocked.
TerminalSession::TerminalSession()
    : terminal_(STDIN_FILENO, STDOUT_FILENO),
      facts_(terminalFacts()),
      display_(terminal_, facts_.backColourErase) {}

bool TerminalSession::enter() {
    if (signals_.error()) {
        std::fprintf(stderr, "marvent: cannot watch for signals: %s\n", std::strerror(signals_.error()));
        return false;
    }
    if (!terminal_.enter()) {
        std::fputs("marvent: standard input is not a terminal that can be set up\n", stderr);
        return false;
    }
    display_.resize(terminal_.size());
    return true;
}

bool TerminalSession::attach(Console& console, Action onTerminate, Action onHangup, Action emergencyExit,
                             bool holdOn) {
    console_ = &console;
    KeyTrap& traps = console.traps();
    // A present arms the pacer; the pacer's callback only requests attention, and the drawing is
    // left to the busy hook below.
    pacer_ = std::make_unique<FramePacer>(kFramePeriod, [&traps] { traps.requestAttention(); });
    display_.afterPresent = [this] { pacer_->arm(); };
    traps.setBusyHook([this] { display_.present(console_->screen()); });

    const auto onSignal = [this, &traps, onTerminate, onHangup, holdOn](int sig) {
        // A kiosk ignores these three, but SIGTERM and SIGHUP still request their actions.
        if (holdOn && (sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP)) return;
        switch (sig) {
            case SIGWINCH: display_.resize(terminal_.size()); break;
            case SIGTSTP:
                // SIGTSTP is blocked and merely read here, so the stop has to be made by hand. The
                // user's terminal must be back before SIGSTOP, which no handler can catch, freezes
                // the process.
                terminal_.suspend();
                raise(SIGSTOP);
                break;
            case SIGCONT:
                // The program's terminal state comes back first, or the repaint would go to the
                // user's main screen.
                terminal_.resume();
                display_.repaint();
                break;
            case SIGHUP: traps.requestAction(onHangup); break;
            default: traps.requestAction(onTerminate); break;
        }
    };
    input_ = std::make_unique<InputThread>(
        terminal_.inputFd(), signals_.fd(), KeyDecoder(std::move(facts_.keys)),
        InputThread::Handlers{
            [this, emergencyExit](const KeyEvent& e) {
                if (display_.showsNotice()) {
                    // Nobody sees the screen: only F10 and Ctrl+C go on.
                    if (e.kind == KeyEvent::Press)
                        deliverWhileNoticeShown(e.key, console_->keys(), emergencyExit);
                } else if (e.kind == KeyEvent::Refused) {
                    if (e.key.text != 0 && console_->keys().takesTypedText())
                        console_->keys().push(e.key);
                    else
                        display_.beep();
                } else {
                    console_->keys().push(e.key);
                }
            },
            onSignal,
            [this, &traps, onHangup, hungUp = false]() mutable {
                // The first call requests the hang-up action; later ones push Enter, and only
                // while F10 is disabled, as endOnHangup leaves it.
                if (!hungUp) {
                    hungUp = true;
                    traps.requestAction(onHangup);
                } else if (traps.state(TrapKey::F10) == TrapState::Disabled) {
                    // The end is under way; if it waits in a report for a key
                    // that no terminal will send any more, this one ends the
                    // wait.
                    console_->keys().push(Key::character('\r'));
                }
            },
        });
    if (const int e = input_->error()) {
        leave();
        std::fprintf(stderr, "marvent: cannot read the keyboard: %s\n", std::strerror(e));
        return false;
    }
    return true;
}

void TerminalSession::leave() {
    // Stopped first: a signal handled after the restore could set the terminal up again or paint
    // on it.
    if (input_) input_->stop();
    terminal_.leave();
    if (console_ && !console_->lastReport.empty()) {
        std::string line;
        appendCp437AsUtf8(console_->lastReport, line);
        std::fprintf(stderr, "%s\n", line.c_str());
        console_->lastReport.clear();
    }
}

}  // namespace marvent
