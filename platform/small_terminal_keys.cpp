/*
 * Sorts a key into dropped, delivered or program-ending, then acts on that choice through the key
 * input or its F10 trap.
 */
#include "platform/small_terminal_keys.h"

namespace marvent {

namespace {
constexpr std::uint8_t kCtrlC = 3;
}

NoticeKeyAction noticeKeyAction(Key key) {
    if (key.extended()) {
        return scan::functionKeyNumber(key.scan) == 10 ? NoticeKeyAction::EndProgram : NoticeKeyAction::Drop;
    }
    // Ctrl+C arrives here as character 3 because raw mode turns off the terminal's own interrupt
    // key (ISIG).
    return key.ch == kCtrlC ? NoticeKeyAction::Deliver : NoticeKeyAction::Drop;
}

void deliverWhileNoticeShown(Key key, KeyInput& keys, Action emergencyExit) {
    switch (noticeKeyAction(key)) {
        case NoticeKeyAction::Drop: return;
        case NoticeKeyAction::Deliver: keys.push(key); return;
        case NoticeKeyAction::EndProgram:
            if (keys.traps().state(TrapKey::F10) == TrapState::Enabled)
                keys.traps().requestAction(emergencyExit);
            else
                keys.push(key);
            return;
    }
}

}  // namespace marvent
