// Keys typed while the small-terminal notice is up: none reaches the hidden screen but F10, which ends the
// program at once, and Ctrl+C.
#include "platform/small_terminal_keys.h"

#include <gtest/gtest.h>

#include "program/program.h"

namespace marvent {
namespace {

void endHere(Program&) {}
void otherHandler(Program&) {}

TEST(SmallTerminalKeys, OnlyF10AndCtrlCReachTheProgram) {
    const struct {
        Key key;
        NoticeKeyAction action;
    } cases[] = {
        {Key::character('\r'), NoticeKeyAction::Drop},
        {Key::character('y'), NoticeKeyAction::Drop},
        {Key::character(27), NoticeKeyAction::Drop},
        {Key::character(4), NoticeKeyAction::Drop},  // Ctrl+D
        {Key::extendedKey(scan::kDown), NoticeKeyAction::Drop},
        {Key::extendedKey(scan::kF5), NoticeKeyAction::Drop},
        {Key::extendedKey(scan::kBreak), NoticeKeyAction::Drop},
        {Key::character(3), NoticeKeyAction::Deliver},  // Ctrl+C
        {Key::extendedKey(scan::kF10), NoticeKeyAction::EndProgram},
        {Key::extendedKey(scan::kShiftF1 + 9),
         NoticeKeyAction::EndProgram},  // Shift+F10, as the trap takes it
    };
    for (const auto& c : cases)
        EXPECT_EQ(noticeKeyAction(c.key), c.action) << int(c.key.ch) << " " << int(c.key.scan);
}

// What a checkpoint after the key runs: the handler it continues in, or nullptr.
Action firedAtCheckpoint(KeyInput& keys) {
    try {
        keys.traps().checkpoint();
    } catch (const ContinueIn& c) {
        return c.next;
    }
    return nullptr;
}

TEST(SmallTerminalKeys, F10EndsTheProgramAtOnceAndOtherKeysAreNotQueued) {
    KeyInput keys;
    keys.traps().arm(TrapKey::F10, otherHandler);
    keys.traps().enable(TrapKey::F10);
    deliverWhileNoticeShown(Key::character('\r'), keys, endHere);
    deliverWhileNoticeShown(Key::extendedKey(scan::kDown), keys, endHere);
    EXPECT_FALSE(keys.tryPop());
    deliverWhileNoticeShown(Key::character(3), keys, endHere);
    EXPECT_EQ(keys.tryPop(), Key::character(3));
    EXPECT_EQ(firedAtCheckpoint(keys), nullptr);
    // The end itself, requested: it runs in place of a typed line as well, with no Enter needed.
    deliverWhileNoticeShown(Key::extendedKey(scan::kF10), keys, endHere);
    EXPECT_FALSE(keys.tryPop());
    EXPECT_EQ(firedAtCheckpoint(keys), endHere);
}

TEST(SmallTerminalKeys, OnceTheEndIsUnderWayF10IsAKeyAsAnyOther) {
    KeyInput keys;  // the F10 trap disabled, as during a closing report
    deliverWhileNoticeShown(Key::extendedKey(scan::kF10), keys, endHere);
    EXPECT_EQ(firedAtCheckpoint(keys), nullptr);
    EXPECT_EQ(keys.tryPop(), Key::extendedKey(scan::kF10));  // ends the report's key wait
}

}  // namespace
}  // namespace marvent
