// The dialog manager's mnemonics: Alt+letter, or a letter alone where the focus takes no
// characters, presses the push button whose text has "&letter".
#include "layer_test.h"

#include <vector>

namespace {

using w32layer::headless::Modifier;

class CoreMnemonicTest : public LayerTest {
protected:
    // Replaces a plain `start` in these tests. The dialog is chosen before the session starts,
    // because the program thread reads the script; typing an empty text then moves the focus
    // without changing the edit. Clearing the events last leaves `commands` with only what the
    // test itself causes.
    void start_mnemonics()
    {
        fixture::script.dialog = fixture::MNEMONICS;
        start();
        session->type_text(fixture::MNEMONIC_EDIT, "");  // the edit has the focus
        fixture::record.events.clear();
    }

    std::vector<WPARAM> commands() const
    {
        std::vector<WPARAM> wparams;
        for (const fixture::Event &event : fixture::events_of(WM_COMMAND))
            wparams.push_back(event.wparam);
        return wparams;
    }
};

// The click arrives as an ordinary WM_COMMAND with the button's id and handle, yet the focus stays
// in the edit and the letter is not typed there.
TEST_F(CoreMnemonicTest, AltAndTheLetterClickThePushButtonFromItWithoutMovingTheFocus)
{
    start_mnemonics();
    session->press_key('E', Modifier::alt);
    std::vector<fixture::Event> clicked = fixture::events_of(WM_COMMAND);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].wparam, MAKEWPARAM(fixture::WRITE, BN_CLICKED));
    EXPECT_EQ(clicked[0].lparam, reinterpret_cast<LPARAM>(control(fixture::WRITE)));
    EXPECT_EQ(session->focus(), control(fixture::MNEMONIC_EDIT));
    EXPECT_EQ(session->control_text(fixture::MNEMONIC_EDIT), "");
}

TEST_F(CoreMnemonicTest, TakesOnlyASingleAmpersandOfAnEnabledControlInEitherCase)
{
    struct Case {
        int key;
        Modifier modifier;
        std::vector<WPARAM> commands;
    };
    const Case cases[] = {
        {'L', Modifier::alt, {MAKEWPARAM(fixture::READ, BN_CLICKED)}},  // not "&&Lire"
        {'G', Modifier::alt, {}},                                       // disabled
        {'N', Modifier::alt, {}},                                       // SS_NOPREFIX
        {'Z', Modifier::alt, {}},
        {'E', Modifier::none, {}},  // a letter typed into an edit is the edit's
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        // The reset also restores the default dialog, so `start_mnemonics` has to choose the
        // mnemonic one again in each round.
        fixture::reset();
        start_mnemonics();
        session->press_key(c.key, c.modifier);
        EXPECT_EQ(commands(), c.commands);
        EXPECT_EQ(session->focus(), control(fixture::MNEMONIC_EDIT));
        session.reset();
    }
}

// A static text cannot take the focus itself, so its letter passes it to the edit that follows,
// and no command is sent.
TEST_F(CoreMnemonicTest, AStaticTextsMnemonicFocusesTheTabStopAfterIt)
{
    start_mnemonics();
    session->press_key('V', Modifier::alt);
    EXPECT_EQ(session->focus(), control(fixture::VALUE_EDIT));
    EXPECT_TRUE(commands().empty());
}

TEST_F(CoreMnemonicTest, ALetterAloneIsAMnemonicWhereTheFocusIsAButton)
{
    start_mnemonics();
    // Tab moves the focus from the edit to a button. The letter without Alt then presses READ,
    // although WRITE has the focus.
    session->press_key(VK_TAB);
    ASSERT_EQ(session->focus(), control(fixture::WRITE));
    session->press_key('L');
    EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(fixture::READ, BN_CLICKED)});
}

}  // namespace
