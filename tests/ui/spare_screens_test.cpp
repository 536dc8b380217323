// The world chooser and the monster-kind editor, driven by keys.

#include "keys_fixture.h"

#include "defs/gamedef.h"
#include "sim/mob.h"
#include "support/tmptree.h"
#include "ui/defedit_ask.h"
#include "ui/redraw.h"
#include "ui/spare.h"
#include "ui/startup.h"
#include "world/room.h"

#include <algorithm>
#include <cstdlib>

namespace {

class SpareWorldTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        publishRoom();
        avatar();
        myOldName = glbWorldName;
    }
    void TearDown() override
    {
        glbWorldName = myOldName;
        GAMEDEF::reset(true);
        UITEST::TearDown();
    }

    char *myOldName = nullptr;
};

TEST_F(SpareWorldTest, EscapeChangesNothing)
{
    TMPTREE tree;
    tree.mkdir("save");
    tree.write("save/Alpha.txt", "");
    pressKey(TCODK_ESCAPE);
    EXPECT_FALSE(selectWorld());
    EXPECT_STREQ(glbWorldName, myOldName);
    EXPECT_FALSE(glbChooserActive);
    ASSERT_NE(glbMap, nullptr);
}

TEST_F(SpareWorldTest, NewWorldGetsAFileSafeName)
{
    TMPTREE tree;
    tree.mkdir("save");
    // An empty name returns to the list; then a name with path characters.
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ENTER);
    type("my/world:1");
    pressKey(TCODK_ENTER);
    EXPECT_TRUE(selectWorld());
    EXPECT_STREQ(glbWorldName, "my_world_1");
    EXPECT_STREQ(startup_worldFile(), "../save/my_world_1.txt");
    // The old world was written before the switch; the snapshot is dropped.
    EXPECT_TRUE(tree.exists(std::string("save/") + myOldName + ".txt"));
    EXPECT_EQ(glbMap, nullptr);
    // The program keeps the chosen name for good; the test gives it back.
    free(glbWorldName);
}

TEST_F(SpareWorldTest, ExistingWorldsAreListedWithoutExtension)
{
    TMPTREE tree;
    tree.mkdir("save");
    tree.write("save/Alpha.txt", "");
    tree.write("save/Alpha.sav", "");
    pressKey(TCODK_ESCAPE);
    selectWorld();
    std::vector<std::string> listed;
    for (int i = 0; i < glbChooser->myChoices.entries(); i++)
        listed.push_back(glbChooser->myChoices(i));
    ASSERT_EQ(listed.size(), 3u); // the new row, Alpha and the world saved on entry
    EXPECT_EQ(listed[0], "Create New World");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Alpha"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), myOldName), listed.end());
}

class SpareEditMobTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        publishRoom();
        myMonster = fix_mob(myLevel->myRooms(0), 1, 1, MOB_NAMES(2));
        avatar();
        ENGINE::setDirectAnswerer(defedit_askQuestion);
    }
    void TearDown() override
    {
        ENGINE::setDirectAnswerer(nullptr);
        GAMEDEF::reset(true);
        UITEST::TearDown();
    }

    MOB *myMonster = nullptr;
};

TEST_F(SpareEditMobTest, HealthChangesTheKindButNotTheSnapshot)
{
    int hp = myMonster->getHP();
    MOB_DEF *def = myMonster->defn();
    def->set_hp = false;
    for (int i = 0; i < 8; i++) // from "Done" up to "Health"
        pressKey(TCODK_UP);
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ENTER); // the default health row
    pressKey(TCODK_ESCAPE);
    editMob(myMonster);
    EXPECT_TRUE(def->set_hp);
    EXPECT_EQ(myMonster->getHP(), hp);
    EXPECT_FALSE(glbChooserActive);
}

TEST_F(SpareEditMobTest, DoneEndsAtOnce)
{
    MOB_DEF *def = myMonster->defn();
    def->set_hp = false;
    int maxHP = def->max_hp, ai = def->ai;
    pressKey(TCODK_ENTER);
    editMob(myMonster);
    EXPECT_FALSE(def->set_hp);
    EXPECT_EQ(def->max_hp, maxHP);
    EXPECT_EQ(def->ai, ai);
}

TEST_F(SpareEditMobTest, HealthGoesToTheLiveLevelWithTheEngineParked)
{
    TMPTREE tree;
    tree.mkdir("save");
    ENGINE live(glbDisplay, 3);
    glbEngine = &live;
    live.postCommand(COMMAND{ACTION_RESTART, 1, 0, 0, 0});
    int loaded = -1;
    ASSERT_TRUE(live.awaitDone(live.myLevelReadyQueue, loaded, false, nullptr, 20000));
    // The level is published once the engine waits for its next command.
    ASSERT_TRUE(live.park(nullptr, 20000));
    redraw_releaseSnapshot();
    avatar();
    ASSERT_NE(glbMap, nullptr);
    PTRLIST<MOB *> mobs;
    glbMap->getAllMobs(mobs);
    MOB *shown = nullptr;
    for (int i = 0; i < mobs.entries() && !shown; i++)
        if (!mobs(i)->isAvatar())
            shown = mobs(i);
    ASSERT_NE(shown, nullptr);
    int shownHP = shown->getHP();
    // The editor's redraws move glbMap on to newer snapshots; the test keeps this one.
    MAP *snapshot = glbMap;
    snapshot->incRef();

    for (int i = 0; i < 8; i++)
        pressKey(TCODK_UP);
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ESCAPE);
    ASSERT_TRUE(live.park(nullptr, 20000));
    int liveHP = live.myMap->findMob(shown->getUID())->getHP();
    editMob(shown);

    EXPECT_TRUE(shown->defn()->set_hp);
    EXPECT_EQ(shown->getHP(), shownHP); // the snapshot is as published
    ASSERT_TRUE(live.park(nullptr, 20000));
    int after = live.myMap->findMob(shown->getUID())->getHP();
    EXPECT_GE(after, liveHP);
    if (liveHP < shown->defn()->max_hp) {
        EXPECT_GT(after, liveHP);
    }

    snapshot->decRef();
    redraw_releaseSnapshot();
    live.stop();
    glbEngine = myEngine;
}

} // namespace
