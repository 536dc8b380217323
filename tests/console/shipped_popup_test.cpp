// The shipped texts that the game shows in its popups must fit the popup: 50 cells wide with
// an indent and a right margin of one (48 columns of text), 23 rows, without scrolling and
// without a "-- MORE --" pause, whatever the text variables hold. A line of its own (indented
// by five or more in the file, as the rows of the key table) must fit one row. The long
// descriptions that examine shows must fit the screen's detail box.

#include "console/panel.h"
#include "core/text.h"
#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

const int POPUP_WIDTH = 50;
const int POPUP_HEIGHT = 23;
// The detail box of examine wraps its text at 65 columns on the 25 rows of the screen, below
// the name and health line and the attack line, and above an empty row and "Done".
const int EXAMINE_COLUMNS = 65;
const int EXAMINE_TEXT_ROWS = 25 - 4;

class ShippedPopupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { theLoaded = text_readfile(orb_sourcePath("text.txt").c_str()); }

    // Rows the text takes in the popup, as the popups write it: a new line, then the text.
    static int rowsUsed(const BUF &text, PANEL &popup)
    {
        popup.setIndent(1);
        popup.setRigthMargin(1);
        popup.myMore = false;
        popup.clear();
        popup.appendText("\n");
        popup.appendText(text.buffer());
        return popup.myCursorLine + 1;
    }

    static void expectFits(const char *group, const char *key)
    {
        SCOPED_TRACE(std::string(group) + "::" + key);
        ASSERT_TRUE(text_hasentry(group, key));
        PANEL popup(POPUP_WIDTH, POPUP_HEIGHT, true);
        int rows = rowsUsed(text_lookup(group, key), popup);
        EXPECT_EQ(popup.myHistory.entries(), 0) << "the text scrolls off the top";
        // A pause comes once an append has made POPUP_HEIGHT - 2 new lines.
        EXPECT_LT(rows, POPUP_HEIGHT - 1) << "the text needs a -- MORE -- pause";
        expectLinesFit(text_lookup(group, key));
    }

    // Text lines join into paragraphs that start with a letter; a line that starts with a
    // blank stands on its own and must not wrap.
    static void expectLinesFit(const BUF &text)
    {
        std::istringstream lines(text.buffer());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] != ' ')
                continue;
            BUF alone;
            alone.strcpy(line.c_str());
            PANEL popup(POPUP_WIDTH, POPUP_HEIGHT, true);
            EXPECT_EQ(rowsUsed(alone, popup), 2) << "wraps: \"" << line << "\"";
        }
    }

    static inline bool theLoaded = false;
};

} // namespace

TEST_F(ShippedPopupTest, MainScreenTextsFit)
{
    ASSERT_TRUE(theLoaded);
    for (const char *gold : {"lack of gold coin", "123456 gold coins"}) {
        SCOPED_TRACE(gold);
        text_registervariable("GOLD", gold);
        for (const char *key : {"help", "about", "victory", "lose"})
            expectFits("game", key);
    }
    for (const char *key : {"You1", "Back"})
        expectFits("welcome", key);
}

TEST_F(ShippedPopupTest, NamingQuestionsLeaveRoomForTheAnswer)
{
    ASSERT_TRUE(theLoaded);
    // The kind is still "unnamed" when these are asked; the class name is the longest one.
    text_registervariable("MOBNAME", "unnamed");
    text_registervariable("A_MOBNAME", "an unnamed");
    text_registervariable("MOBDEPTH", "12");
    text_registervariable("ITEMNAME", "12 unnameds");
    text_registervariable("A_ITEMNAME", "12 unnameds");
    text_registervariable("ITEMDEPTH", "12");
    text_registervariable("ITEMCLASS", "miscellaneous");
    for (const char *key : {"mob_name", "item_name"}) {
        SCOPED_TRACE(key);
        PANEL popup(POPUP_WIDTH, POPUP_HEIGHT, true);
        int rows = rowsUsed(text_lookup("query", key), popup);
        // The question adds a line and the "> " answer line below the prompt.
        EXPECT_LT(rows + 3, POPUP_HEIGHT);
        EXPECT_EQ(popup.myHistory.entries(), 0);
    }
}

TEST_F(ShippedPopupTest, ExamineTextsFitTheDetailBox)
{
    ASSERT_TRUE(theLoaded);
    int described = 0;
    for (int i = 0; i < glbTextKey.entries(); i++) {
        const char *name = glbTextKey(i);
        if (strncmp(name, "mob::", 5) && strncmp(name, "item::", 6))
            continue;
        SCOPED_TRACE(name);
        described++;
        BUF text = text_lookup(name).wordwrap(EXAMINE_COLUMNS);
        text.stripWS();
        std::istringstream lines(text.buffer());
        std::string line;
        int rows = 0;
        while (std::getline(lines, line)) {
            rows++;
            EXPECT_LE(int(line.size()), EXAMINE_COLUMNS) << line;
        }
        EXPECT_LE(rows, EXAMINE_TEXT_ROWS);
    }
    // The avatar and the six kinds of the faces at least.
    EXPECT_GE(described, 7);
}
