// The trap table: which presses are taken out of the input, which fire, and in what order.
#include "console/key_trap.h"

#include <gtest/gtest.h>

#include "console/key_input.h"
#include "program/program.h"

namespace marvent {
namespace {

int fired = 0;
// The tests compare this function's address with the action that a checkpoint hands back.
void handlerA(Program&) {
    fired = 1;
}
void handlerB(Program&) {
    fired = 2;
}

constexpr Key kF5 = Key::extendedKey(scan::kF5);
constexpr Key kF10 = Key::extendedKey(scan::kF10);

// The action a checkpoint continues in, or nullptr when it goes on.
Action checkpointFires(KeyTrap& t) {
    // A checkpoint reports a firing by throwing ContinueIn, so a plain return means that nothing
    // fired. An exception of another type passes through and fails the test.
    try {
        t.checkpoint();
    } catch (const ContinueIn& c) {
        return c.next;
    }
    return nullptr;
}

TEST(KeyTrap, DisabledKeysReachTheQueueEnabledOnesAreTakenAndFireOnce) {
    KeyInput in;
    KeyTrap& t = in.traps();
    t.arm(TrapKey::F5, handlerA);
    in.push(kF5);
    // Taking this press out leaves the queue empty, so the later nullopt can only mean that the
    // trap took the second press.
    EXPECT_EQ(in.tryPop(), kF5);
    t.enable(TrapKey::F5);
    in.push(kF5);
    EXPECT_EQ(in.tryPop(), std::nullopt);
    EXPECT_EQ(checkpointFires(t), handlerA);
    // Firing uses up the press and leaves the trap Held, which is why the next checkpoint goes on.
    EXPECT_EQ(t.state(TrapKey::F5), TrapState::Held);
    EXPECT_EQ(checkpointFires(t), nullptr);
}

TEST(KeyTrap, ModifiedFormsCountAsTheKeyItself) {
    for (std::uint8_t s : {std::uint8_t{88}, std::uint8_t{98}, std::uint8_t{108}}) {
        // Each code needs a fresh KeyInput: a trap that has fired is Held and would only remember
        // the next press.
        KeyInput in;
        in.traps().arm(TrapKey::F5, handlerA);
        in.traps().enable(TrapKey::F5);
        in.push(Key::extendedKey(s));
        // The cast prints the code as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(in.tryPop(), std::nullopt) << int(s);
        EXPECT_EQ(checkpointFires(in.traps()), handlerA);
    }
}

TEST(KeyTrap, APressWhileHeldIsRememberedAndFiresAfterEnable) {
    KeyInput in;
    KeyTrap& t = in.traps();
    t.arm(TrapKey::F10, handlerB);
    t.enable(TrapKey::F10);
    in.push(kF10);
    EXPECT_EQ(checkpointFires(t), handlerB);
    in.push(kF10);  // held: remembered, not queued
    EXPECT_EQ(in.tryPop(), std::nullopt);
    EXPECT_EQ(checkpointFires(t), nullptr);
    // No new press follows: enabling alone releases the one remembered while Held.
    t.enable(TrapKey::F10);
    EXPECT_EQ(checkpointFires(t), handlerB);
}

TEST(KeyTrap, DisableDropsARememberedPress) {
    KeyInput in;
    KeyTrap& t = in.traps();
    t.arm(TrapKey::F10, handlerB);
    t.enable(TrapKey::F10);
    in.push(kF10);
    // Called for its effect only, to bring the trap from Enabled to Held so that the next press is
    // remembered.
    checkpointFires(t);
    in.push(kF10);
    t.disable(TrapKey::F10);
    t.enable(TrapKey::F10);
    EXPECT_EQ(checkpointFires(t), nullptr);
}

TEST(KeyTrap, F5FiresBeforeF10AndF10AtTheNextCheckpoint) {
    KeyInput in;
    KeyTrap& t = in.traps();
    t.arm(TrapKey::F5, handlerA);
    t.arm(TrapKey::F10, handlerB);
    t.enable(TrapKey::F5);
    t.enable(TrapKey::F10);
    // Pushed in the opposite order to the one expected, so the result shows that the key decides
    // and not the time of arrival.
    in.push(kF10);
    in.push(kF5);
    EXPECT_EQ(checkpointFires(t), handlerA);
    // A throw carries one action, so F10's press has to outlast the checkpoint that fired F5.
    EXPECT_EQ(checkpointFires(t), handlerB);
    EXPECT_EQ(checkpointFires(t), nullptr);
}

TEST(KeyTrap, ArmingAgainReplacesTheHandlerAndKeepsTheState) {
    KeyInput in;
    KeyTrap& t = in.traps();
    t.arm(TrapKey::F5, handlerA);
    t.enable(TrapKey::F5);
    // No second enable follows, so the press below fires only if arming leaves the trap Enabled.
    t.arm(TrapKey::F5, handlerB);
    EXPECT_EQ(t.state(TrapKey::F5), TrapState::Enabled);
    in.push(kF5);
    EXPECT_EQ(checkpointFires(t), handlerB);
}

TEST(KeyTrap, ARequestedActionRunsAtTheNextCheckpoint) {
    KeyInput in;
    // A request needs no armed key and no press, and the first checkpoint uses it up.
    in.traps().requestAction(handlerA);
    EXPECT_EQ(checkpointFires(in.traps()), handlerA);
    EXPECT_EQ(checkpointFires(in.traps()), nullptr);
}

}  // namespace
}  // namespace marvent
