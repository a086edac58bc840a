// Keys typed while the small-terminal notice hides the program's screen must not act on what nobody sees.
// Only two reach the program: F10 (in any of its forms, as the trap takes it), which ends the program at
// once as the emergency exit does, also inside a typed line without waiting for Enter; and Ctrl+C, which
// acts as it does everywhere.
#pragma once

#include "console/continuation.h"
#include "console/key_input.h"
#include "console/keys.h"

namespace marvent {

enum class NoticeKeyAction { Drop, Deliver, EndProgram };

NoticeKeyAction noticeKeyAction(Key key);

// Hands `key`, typed while the notice is up, to the program by that rule. F10 runs `emergencyExit` at
// the next checkpoint while its trap is enabled; once the end is under way (the trap held or disabled) it
// is delivered as any key is, so that a closing report waiting for a key ends too.
void deliverWhileNoticeShown(Key key, KeyInput& keys, Action emergencyExit);

}  // namespace marvent
