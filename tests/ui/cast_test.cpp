// The cast command for any spell: the direction it asks when the spell needs one, and the
// command it posts.

#include "keys_fixture.h"

#include "console/panel.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "ui/inventory.h"
#include "ui/spare.h"

#include <string>

namespace {

// Runs castSpell against a scripted key feed and checks the posted command, glbLastSpell and the
// prompt in the log. The fixture publishes a room and makes an avatar before each test. Each case
// queues its keys or closes the window before the call, as castSpell reads its answer from that
// feed.
class CastTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        publishRoom();
        avatar();
        glbLastSpell = 0;
    }
};

TEST_F(CastTest, CastSpellAsksADirectionOnlyWhenTheSpellNeedsOne)
{
    // Two new definitions that differ in needsdir, so the test does not lean on the data of
    // existing spells.
    SPELL_NAMES aimed = SPELL_NAMES(GAMEDEF::createNewSpellDef());
    GAMEDEF::spelldef(aimed)->needsdir = true;
    SPELL_NAMES plain = SPELL_NAMES(GAMEDEF::createNewSpellDef());
    GAMEDEF::spelldef(plain)->needsdir = false;
    struct CASE
    {
        SPELL_NAMES spell;
        const char *keys; // null: the window closes instead
        bool casts;
        int dx, dy;
        const char *report; // in the log after the prompt, when asked
    } cases[] = {
        {plain, "", true, 0, 0, nullptr},
        {SPELL_DISARMLEVEL, "", true, 0, 0, nullptr},
        {aimed, "l", true, 1, 0, "Cast in which direction? East"},
        {aimed, "y", true, -1, -1, "Cast in which direction? Northwest"},
        // The step (0, 0) is a target of its own.
        {aimed, ".", true, 0, 0, "Cast in which direction? Self"},
        {aimed, "g", false, 0, 0, "Cast in which direction? Cancelled."},
        {aimed, nullptr, false, 0, 0, "Cast in which direction? Cancelled."},
    };
    for (const CASE &c : cases) {
        glbMessagePanel->clear();
        glbLastSpell = 0;
        if (c.keys)
            type(c.keys);
        else
            myFeed.close();
        castSpell(nullptr, c.spell);
        std::vector<COMMAND> got = commands();
        std::string what = std::to_string(c.spell) + " " + (c.keys ? c.keys : "(closed)");
        if (c.casts) {
            ASSERT_EQ(got.size(), 1u) << what;
            EXPECT_EQ(got[0].action, ACTION_CAST) << what;
            EXPECT_EQ(got[0].dx, c.dx) << what;
            EXPECT_EQ(got[0].dy, c.dy) << what;
            // The command carries the spell in dz, beside the direction in dx and dy.
            EXPECT_EQ(got[0].dz, c.spell) << what;
            EXPECT_EQ(glbLastSpell, c.spell) << what;
        } else {
            EXPECT_TRUE(got.empty()) << what;
            // A cancelled cast is not remembered as the last spell.
            EXPECT_EQ(glbLastSpell, 0) << what;
        }
        if (c.report) {
            EXPECT_NE(log().find(c.report), std::string::npos) << what << ": " << log();
        } else {
            EXPECT_EQ(log().find("direction"), std::string::npos) << what << ": " << log();
        }
        // Unread keys or a closed window would otherwise carry over into the next case.
        myFeed.myEvents.clear();
        myFeed.myClosing = false;
    }
}

} // namespace
