// A kind keyword that is not followed by its body: whatever keyword comes next opens its own
// record, whichever of the two kinds comes first in the file order of the kinds.

#include "defs/gamedef.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeffileKeywordTest, AKeywordAfterABodilessKeywordOpensItsRecordInAnyOrder)
{
    struct CASE
    {
        const char *file;
        int mobHP, attrRed;
    };
    // MOB comes before ATTR in the file order of the kinds; either order reads the same.
    const CASE cases[] = {
        {"MOB ATTR { fg_r 7 }", glb_mobdefs[0].max_hp, 7},
        {"ATTR MOB { max_hp 5 }", 5, ATTR_DEF().fg_r},
    };
    TMPTREE tree;
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.file);
        tree.write("world.txt", c.file);
        testing::internal::CaptureStderr();
        GAMEDEF::load(tree.path("world.txt").c_str());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, c.mobHP);
        EXPECT_EQ(GAMEDEF::attrdef(0)->fg_r, c.attrRed);
    }
    GAMEDEF::reset(true);
}

} // namespace
