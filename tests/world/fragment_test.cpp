// Room templates: the reader's table of good and bad files, the catalogue's routing by file
// name, orientations and the legend.

#include "world/fragment.h"

#include "core/rand.h"
#include "sim/item.h"
#include "support/tmptree.h"
#include "support/watchdog.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns the picture as one string per row, border included, so that a whole fragment can be
// compared with literals in one check. A fragment of height 0 gives an empty vector.
std::vector<std::string>
rowsOf(const FRAGMENT &frag)
{
    std::vector<std::string> rows;
    for (int y = 0; y < frag.height(); y++) {
        std::string row;
        for (int x = 0; x < frag.width(); x++)
            row += char(frag.get(x, y));
        rows.push_back(row);
    }
    return rows;
}

// One file given to the reader and what must come back. rows is compared only when error is null,
// so the refused cases leave it empty.
struct READCASE
{
    const char *name;
    std::string content;
    const char *error; // the message's start, before the path; null when the file is good
    std::vector<std::string> rows;
};

// An accepted picture is cut to the box around its marks and then gets a blank border one square
// wide: "border" is 3 by 2 in the file and 5 by 4 here. In "trimming" the two marked lines share a
// margin of two blanks, which goes, while the third blank of the second line stays because it lies
// inside the box. The border also explains "longest line": 499 characters are the most a line may
// have, and they give rows of 501.
const READCASE READCASES[] = {
    {"border", "#.#\n.#.\n", nullptr, {"     ", " #.# ", " .#. ", "     "}},
    {"trimming", "\n   \n  #. \n   .#\n  \n", nullptr, {"     ", " #.  ", "  .# ", "     "}},
    {"empty lines are no rows", "#.\n\n\n.#\n", nullptr, {"    ", " #. ", " .# ", "    "}},
    {"CRLF", "#.\r\n.#\r\n", nullptr, {"    ", " #. ", " .# ", "    "}},
    {"byte-order mark", "\xEF\xBB\xBF#.\n.#\n", nullptr, {"    ", " #. ", " .# ", "    "}},
    {"cut at a carriage return", "#.\rjunk\n.#", nullptr, {"    ", " #. ", " .# ", "    "}},
    {"whitespace inside the box stays",
     "#  #\n#\t #\n",
     nullptr,
     {"      ", " #  # ", " #\t # ", "      "}},
    {"short line", "#.#\n#.\n", "Short line in fragment ", {}},
    {"short line padded", "#.#\n#. \n", nullptr, {"     ", " #.# ", " #.  ", "     "}},
    {"blank", "   \n \t \n", "Blank map fragment ", {}},
    {"empty", "", "Empty map fragment ", {}},
    {"only line ends", "\n\r\n\n", "Empty map fragment ", {}},
    {"longest line",
     std::string(499, '.'),
     nullptr,
     {std::string(501, ' '), " " + std::string(499, '.') + " ", std::string(501, ' ')}},
    {"too long", "#\n" + std::string(500, '.') + "\n#\n", "Line too long in fragment ", {}},
};

TEST(FragmentTest, ReaderTable)
{
    for (const READCASE &c : READCASES) {
        SCOPED_TRACE(c.name);
        TMPTREE tree;
        // Written below the tree's root as rooms/ but read as ../rooms/, so the path only resolves
        // while the working directory is a folder directly below that root. The messages quote the
        // path as it was passed in.
        tree.write("rooms/t.map", c.content);
        FRAGMENT frag;
        BUF error = frag.load("../rooms/t.map");
        if (c.error) {
            ASSERT_TRUE(error.isstring());
            EXPECT_EQ(std::string(error.buffer()), std::string(c.error) + "../rooms/t.map");
            // A refused file must leave no partly read picture behind, so both sides are 0 even
            // when the error came after some good lines.
            EXPECT_EQ(frag.width(), 0);
            EXPECT_EQ(frag.height(), 0);
        } else {
            ASSERT_FALSE(error.isstring()) << error.buffer();
            EXPECT_EQ(rowsOf(frag), c.rows);
            EXPECT_STREQ(frag.name(), "../rooms/t.map");
        }
    }
}

// A byte that no template holds (a control character other than tab, line feed and carriage
// return) refuses the file, wherever it stands: in the picture it would be a square, in the
// margin or a blank line it would move the picture. A byte of 0x80 and above is a picture
// character like any other.
TEST(FragmentTest, ADamagedByteRefusesTheTemplate)
{
    // The offsets below are searched for in this string, so a change to it must keep a single 'x',
    // the two-blank margin before ".x" and the empty line. As it stands, 'x' is at 11, the margin
    // position is 9, the empty line is at 7 and the end is 22.
    const std::string picture = "\n  #.#\n\n  .x.  \n  #.#\n";
    const std::pair<const char *, size_t> places[] = {
        {"in the picture", picture.find('x')},
        {"in the margin", picture.find(".x") - 1},
        {"in an empty line", picture.find("\n\n") + 1},
        {"at the start", 0},
        {"at the end", picture.size()},
    };
    TMPTREE tree;
    for (const auto &[what, at] : places) {
        for (unsigned char byte : {0x00, 0x01, 0x0b, 0x0c, 0x1b, 0x7f}) {
            SCOPED_TRACE(std::string(what) + ", byte " + std::to_string(byte));
            std::string damaged = picture;
            // The byte is inserted, not substituted, so it stands at exactly offset "at" of the
            // file, which is the number the message must give. The one-character insert also
            // carries the zero byte, which a C string would end at.
            damaged.insert(at, 1, char(byte));
            tree.write("rooms/t.map", damaged);
            FRAGMENT frag;
            BUF error = frag.load("../rooms/t.map");
            char message[120];
            snprintf(message, sizeof message,
                     "Map fragment ../rooms/t.map holds a damaged byte (0x%02x at offset %zu)",
                     byte, at);
            EXPECT_STREQ(error.buffer(), message);
            EXPECT_EQ(frag.width(), 0);
        }
    }
    std::string high = picture;
    high[picture.find('x')] = char(0x80);
    tree.write("rooms/t.map", high);
    FRAGMENT frag;
    EXPECT_FALSE(frag.load("../rooms/t.map").isstring());
    // The 'x' is column 1 of row 1 of the trimmed box, since the empty line is no row; the border
    // moves it to (2, 2). The value must come back as positive 128, not sign-extended to -128.
    EXPECT_EQ(frag.get(2, 2), 0x80);
}

TEST(FragmentTest, MissingFileIsEmpty)
{
    TMPTREE tree;
    FRAGMENT frag;
    // A file that does not exist gets the same message as one with no content; the reader does not
    // tell the two apart.
    EXPECT_STREQ(frag.load("../rooms/none.map").buffer(), "Empty map fragment ../rooms/none.map");
}

TEST(FragmentTest, AFileThatCannotBeReadSaysWhy)
{
    TMPTREE tree;
    tree.mkdir("rooms/folder.map");
    // A source that never ends: the reader has to stop at its size limit while reading, because it
    // cannot wait for the end of the file to learn the size.
    std::filesystem::create_symlink("/dev/zero", tree.path("rooms/zero.map"));
    // Two bytes over the limit. Empty lines are no rows, so the picture itself would be a single
    // '#'; the refusal comes from the size of the file and not from what it draws.
    tree.write("rooms/lines.map", "#\n" + std::string(FRAGMENT_MAXFILESIZE, '\n'));
    const std::pair<const char *, const char *> cases[] = {
        {"../rooms/folder.map", "Map fragment ../rooms/folder.map is a folder"},
        {"../rooms/zero.map", "Map fragment ../rooms/zero.map is larger than 1048576 bytes"},
        {"../rooms/lines.map", "Map fragment ../rooms/lines.map is larger than 1048576 bytes"},
    };
    for (const auto &[path, message] : cases) {
        SCOPED_TRACE(path);
        FRAGMENT frag;
        // The path is captured with an initialiser because a C++17 lambda cannot capture a
        // structured binding by its name alone.
        BUF error = orb_onOwnThread([&frag, path = path] { return frag.load(path); });
        EXPECT_STREQ(error.buffer(), message);
        EXPECT_EQ(frag.width(), 0);
    }
}

TEST(FragmentTest, BlankFragment)
{
    FRAGMENT frag(3, 2);
    EXPECT_EQ(rowsOf(frag), (std::vector<std::string>{"   ", "   "}));
    // A fragment made from sizes has no file behind it, so its name is null and callers must check
    // before using it as a string.
    EXPECT_EQ(frag.name(), nullptr);
}

TEST(FragmentDeathTest, BadTemplateEndsTheProgramNamingIt)
{
    TMPTREE tree;
    tree.write("rooms/bad.map", "#.#\n#\n");
    // load returns its message, but the constructor that takes a path has no result to return, so
    // it prints the message and exits with status 255. The last argument is a regular expression,
    // hence the escaped dots.
    EXPECT_EXIT(FRAGMENT("../rooms/bad.map"), testing::ExitedWithCode(255),
                "Short line in fragment \\.\\./rooms/bad\\.map");
}

TEST(FragmentTest, SwizzlePos)
{
    FRAGMENT frag(5, 4);
    // The square (1, 0) of a 5 by 4 picture under each orientation. Bit 1 mirrors x, bit 2 mirrors
    // y, and bit 4 then swaps the two. For 5, x becomes 4 - 1 = 3 and the swap gives (0, 3); for
    // 6, y becomes 3 - 0 = 3 and the swap gives (3, 1). Swapping first would give other results.
    const int expected[8][2] = {{1, 0}, {3, 0}, {1, 3}, {3, 3}, {0, 1}, {0, 3}, {3, 1}, {3, 3}};
    for (int orient = 0; orient < 8; orient++) {
        int x = 1, y = 0;
        frag.swizzlePos(x, y, orient);
        EXPECT_EQ(x, expected[orient][0]) << orient;
        EXPECT_EQ(y, expected[orient][1]) << orient;
    }
}

// Builds catalogues from a temporary folder into lists that the test owns.
class CatalogueTest : public ::testing::Test
{
protected:
    // The lists hold plain pointers, so the fragments are released here. This relies on no
    // fragment being filed twice: a template that appears in several lists, or twice in one, must
    // be a separate object each time, or it would be deleted more than once.
    ~CatalogueTest() override
    {
        for (auto &list : myLists)
            for (int i = 0; i < list.entries(); i++)
                delete list(i);
    }

    std::vector<std::string> names(int type) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < myLists[type].entries(); i++) {
            const char *name = myLists[type](i)->name();
            out.push_back(name ? name : "(blank)");
        }
        return out;
    }

    TMPTREE myTree;
    PTRLIST<FRAGMENT *> myLists[NUM_ROOMTYPES];
};

// 7 by 7 in the file and 9 by 9 once the border is added, which is the smallest side a carved type
// accepts.
const std::string FACE_PICTURE = "#######\n#.....#\n#.....#\n#..X..#\n#.....#\n#.....#\n#######\n";

TEST_F(CatalogueTest, PrefixRoutingInNameOrder)
{
    // Only y_c.map has to be a face, so the test on a small 'y' gives Yup.map the plain picture.
    // The last two names do not end in .map and must be left out, while z.MAP shows that the case
    // of the ending does not matter.
    for (const char *name : {"z.MAP", "y_c.map", "x_a.map", "village_b.map", "shrine.map",
                             "Xup.map", "Yup.map", "w.map.bak", "notes.txt"})
        myTree.write(std::string("rooms/") + name, name[0] == 'y' ? FACE_PICTURE : "#.\n");
    ASSERT_FALSE(frag_buildCatalogue(myLists, "../rooms").isstring());

    // Every template goes to this list, and one with the prefix x_ goes in twice. The order is by
    // byte value, so capitals come before small letters. Xup.map is there once only: a capital X
    // without the underscore is no prefix.
    EXPECT_EQ(names(ROOMTYPE_X), (std::vector<std::string>{
                                     "../rooms/Xup.map", "../rooms/Yup.map", "../rooms/shrine.map",
                                     "../rooms/village_b.map", "../rooms/x_a.map",
                                     "../rooms/x_a.map", "../rooms/y_c.map", "../rooms/z.MAP"}));
    EXPECT_EQ(names(ROOMTYPE_VILLAGE), (std::vector<std::string>{"../rooms/village_b.map"}));
    // The types from ROOMTYPE_CUBE upwards share one rule: the y_ templates first, then the blank
    // face as the last entry.
    for (int t = ROOMTYPE_CUBE; t < NUM_ROOMTYPES; t++)
        EXPECT_EQ(names(t), (std::vector<std::string>{"../rooms/y_c.map", "(blank)"})) << t;
    // Each entry is its own fragment.
    EXPECT_NE(myLists[ROOMTYPE_X](4), myLists[ROOMTYPE_X](5));
    const FRAGMENT *blank = myLists[ROOMTYPE_CUBE](1);
    EXPECT_EQ(blank->width(), 13);
    EXPECT_EQ(blank->height(), 13);
}

TEST_F(CatalogueTest, WithoutFaceTemplatesEveryCubeRoomIsTheBlankFace)
{
    myTree.write("rooms/x.map", "#.\n");
    ASSERT_FALSE(frag_buildCatalogue(myLists, "../rooms").isstring());
    // The blank face is added whether or not there are y_ templates, so a cube room always has a
    // fragment to be carved from.
    ASSERT_EQ(myLists[ROOMTYPE_CUBE].entries(), 1);
    EXPECT_EQ(myLists[ROOMTYPE_CUBE](0)->width(), 13);
}

TEST_F(CatalogueTest, ErrorsNameTheFileAndFileNothing)
{
    struct CASE
    {
        const char *file;
        std::string content;
        const char *message;
    };
    // The side in the message counts the border. The 3 by 2 picture becomes 5 by 4 and is no
    // square, the 8 by 8 one becomes 10 and is even, and the 5 by 5 one becomes 7, which is odd
    // but too small.
    const CASE cases[] = {
        {"a.map", "", "Empty map fragment ../rooms/a.map"},
        {"y_small.map", "#.#\n...\n",
         "Room fragment of a carved type is not an odd square of "
         "side 9 or more: ../rooms/y_small.map"},
        {"y_even.map",
         "########\n#......#\n#......#\n#......#\n#......#\n#......#\n#......#\n"
         "########\n",
         "Room fragment of a carved type is not an odd square of side 9 or more: "
         "../rooms/y_even.map"},
        {"y_narrow.map", "#####\n#...#\n#...#\n#...#\n#####\n",
         "Room fragment of a carved "
         "type is not an odd square of "
         "side 9 or more: "
         "../rooms/y_narrow.map"},
    };
    // A valid template beside each bad one: the lists must stay empty all the same, so one bad
    // file refuses the whole folder and not just itself.
    myTree.write("rooms/good.map", "#.\n");
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = std::string("rooms/") + c.file;
        myTree.write(path, c.content);
        EXPECT_STREQ(frag_buildCatalogue(myLists, "../rooms").buffer(), c.message);
        for (int t = 0; t < NUM_ROOMTYPES; t++)
            EXPECT_EQ(myLists[t].entries(), 0);
        // Removed before the next round, or the folder would hold two bad files and the message
        // could name the earlier one.
        std::remove(myTree.path(path).c_str());
    }
}

TEST_F(CatalogueTest, NoTemplates)
{
    myTree.write("rooms/readme.txt", "#\n");
    EXPECT_STREQ(frag_buildCatalogue(myLists, "../rooms").buffer(),
                 "No .map files found in ../rooms");
    // A folder that does not exist is reported just like one without templates.
    EXPECT_STREQ(frag_buildCatalogue(myLists, "../nothing").buffer(),
                 "No .map files found in ../nothing");
}

TEST_F(CatalogueTest, ShippedTemplatesAreAccepted)
{
    // Reads the templates in the source tree instead of the temporary one, so a template added
    // there that the reader or the face rule refuses makes this test fail.
    BUF error = frag_buildCatalogue(myLists, orb_sourcePath("rooms").c_str());
    EXPECT_FALSE(error.isstring()) << error.buffer();
    EXPECT_GT(myLists[ROOMTYPE_X].entries(), 0);
}

// Start-up then ends with the message.
TEST(MapInitTest, NoUsableTemplateIsRefusedWithTheMessage)
{
    {
        // The inner block ends this tree before the next one is made, so that ../rooms never has
        // two candidates.
        TMPTREE tree;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MAP::init());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "No .map files found in ../rooms\n");
    }
    TMPTREE tree;
    tree.write("rooms/x.map", "  \n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MAP::init());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Blank map fragment ../rooms/x.map"),
              std::string::npos);
}

class BuildRoomTest : public ::testing::Test
{
protected:
    BuildRoomTest()
    {
        // Comes before the level is made, as building one needs the definitions that this sets up.
        // It also reseeds the generator, so each test starts from the same random state.
        fix_init();
        myLevel.reset(fix_emptyLevel());
    }

    // A fragment holding the picture rows (no border added).
    static std::unique_ptr<FRAGMENT> picture(const std::vector<std::string> &rows)
    {
        // The first row sets the width for all, so there must be at least one row and none may be
        // shorter than the first. The squares are stored row by row, with (x, y) at x + y * width.
        auto frag = std::make_unique<FRAGMENT>(int(rows[0].size()), int(rows.size()));
        for (int y = 0; y < frag->height(); y++)
            for (int x = 0; x < frag->width(); x++)
                frag->characters()[x + y * frag->width()] = u8(rows[y][x]);
        return frag;
    }

    std::unique_ptr<MAP> myLevel;
};

TEST_F(BuildRoomTest, Legend)
{
    struct CASE
    {
        char c;
        TILE_NAMES tile;
    };
    const CASE cases[] = {
        {'#', TILE_WALL},        {'.', TILE_FLOOR},
        {',', TILE_PATH},        {'x', TILE_DOOR},
        {' ', TILE_TUNNELWALL},  {'%', TILE_FLOOR},
        {'B', TILE_FLOOR},       {'$', TILE_FLOOR},
        {'(', TILE_FLOOR},       {'A', TILE_FLOOR},
        {'+', TILE_MOUNTAIN},    {'"', TILE_FIELD},
        {'&', TILE_FOREST},      {'*', TILE_FIRE},
        {';', TILE_SNOW},        {'<', TILE_UPSTAIRS},
        {'>', TILE_DOWNSTAIRS},  {'=', TILE_BRIDGE},
        {'F', TILE_SOLIDWALL},   {'K', TILE_KOBOLDSTATUE},
        {'O', TILE_TABLE},       {'P', TILE_VILLAGEMOUNTAIN},
        {'Q', TILE_SACREDISLE},  {'S', TILE_SECRETDOOR},
        {'V', TILE_ICYMOUNTAIN}, {'W', TILE_SNOWYPASS},
        {'X', TILE_MONOLITH},    {'^', TILE_PLAINMOUNTAIN},
        {'_', TILE_ALTAR},       {'h', TILE_CHAIR},
        {'~', TILE_WATER},       {'\t', TILE_OUTSIDE},
        {'?', TILE_OUTSIDE},
    };
    // One row with one square per case, so column x of the room answers for cases[x]. That only
    // holds because the room is a village: a type 0 room could be mirrored or turned.
    std::string row;
    for (const CASE &c : cases)
        row += c.c;
    auto frag = picture({row});
    testing::internal::CaptureStderr();
    ROOM *room = frag->buildRoom(myLevel.get(), ROOMTYPE_VILLAGE, 2);
    std::string err = testing::internal::GetCapturedStderr();
    // Only the tab and '?' are unknown. Each is reported in the order it stands in the row and
    // still becomes an outside square, so an unknown character does not stop the build.
    EXPECT_EQ(err, "Unknown map char \t\r\nUnknown map char ?\r\n");

    EXPECT_EQ(room->getId(), 0);
    EXPECT_EQ(myLevel->myRooms(0), room);
    // The room points at the fragment itself and not at a copy, so the fragment must live as long
    // as anything reaches it through the room.
    EXPECT_EQ(room->myFragment, frag.get());
    EXPECT_EQ(room->myDepth, 2);
    EXPECT_EQ(room->myType, ROOMTYPE_VILLAGE);
    for (int x = 0; x < int(row.size()); x++)
        EXPECT_EQ(room->getTile(x, 0), cases[x].tile) << "'" << cases[x].c << "'";

    // The gold's count is the better of two rolls of 1 .. depth + 15.
    ITEM *gold = room->buildPos(int(row.find('$')), 0).item();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getDefinition(), ITEM_GOLD);
    EXPECT_GE(gold->getStackCount(), 1);
    // The room was built at depth 2, so the highest roll is 2 + 15 = 17.
    EXPECT_LE(gold->getStackCount(), 17);
}

TEST_F(BuildRoomTest, ProtoPortalsOutsideVillages)
{
    auto frag = picture({"+.+", "..."});
    for (ROOMTYPE_NAMES type : {ROOMTYPE_X, ROOMTYPE_VILLAGE}) {
        ROOM *room = frag->buildRoom(myLevel.get(), type, 0);
        // Counted rather than checked square by square, because the type 0 room comes in a random
        // orientation and the '+' squares move with it.
        int protos = 0, mountains = 0;
        for (int y = 0; y < room->height(); y++) {
            for (int x = 0; x < room->width(); x++) {
                protos += room->getTile(x, y) == TILE_PROTOPORTAL;
                mountains += room->getTile(x, y) == TILE_MOUNTAIN;
            }
        }
        EXPECT_EQ(protos, type == ROOMTYPE_VILLAGE ? 0 : 2);
        EXPECT_EQ(mountains, type == ROOMTYPE_VILLAGE ? 2 : 0);
    }
}

// A type 0 room takes one of seven orientations, drawn by rand_choice(7); the squares follow
// swizzlePos, and bit 4 swaps the room's sides.
TEST_F(BuildRoomTest, RandomOrientation)
{
    auto plainTile = [](char c) {
        return c == '#'   ? TILE_WALL
               : c == '.' ? TILE_FLOOR
               : c == ',' ? TILE_PATH
               : c == 'x' ? TILE_DOOR
                          : TILE_TUNNELWALL;
    };
    // The sides differ, 5 by 4, so that a swap shows in the room's width and height.
    auto frag = picture({"#.,,.", "..  x", "x,..#", ".#x.,"});
    bool seen[8] = {};
    for (int seed = 1; seed < 200; seed++) {
        // Seeding twice with the same value lets the test learn the orientation in advance:
        // buildRoom must then make the same first draw. A random draw added to buildRoom ahead of
        // the orientation would break this.
        rand_setseed(seed);
        int orient = rand_choice(7);
        rand_setseed(seed);
        ROOM *room = frag->buildRoom(myLevel.get(), ROOMTYPE_X, 0);
        seen[orient] = true;
        SCOPED_TRACE(orient);
        ASSERT_EQ(room->width(), orient & 4 ? 4 : 5);
        ASSERT_EQ(room->height(), orient & 4 ? 5 : 4);
        for (int y = 0; y < frag->height(); y++) {
            for (int x = 0; x < frag->width(); x++) {
                // swizzlePos changes its arguments in place, so it works on copies and the loop
                // counters stay intact.
                int tx = x, ty = y;
                frag->swizzlePos(tx, ty, orient);
                ASSERT_EQ(room->getTile(tx, ty), plainTile(char(frag->get(x, y))));
            }
        }
    }
    for (int o = 0; o < 7; o++)
        EXPECT_TRUE(seen[o]) << o;
}

TEST_F(BuildRoomTest, CubeRoomsAreCarvedAfresh)
{
    FRAGMENT frag(13, 13);
    ROOM *room = frag.buildRoom(myLevel.get(), ROOMTYPE_CUBE, 1);
    // Carving writes into the fragment's own characters, so the blank template holds the monolith
    // after the first room is built.
    EXPECT_EQ(frag.get(6, 6), 'X');
    EXPECT_EQ(room->getTile(6, 6), TILE_MONOLITH);
    EXPECT_EQ(room->getTile(1, 6), TILE_OUTSIDE);
    EXPECT_EQ(room->getTile(2, 6), TILE_PROTOPORTAL);
    EXPECT_EQ(room->getTile(0, 0), TILE_WALL);
    EXPECT_EQ(room->getTile(3, 3), TILE_FLOOR);
    // Spoils the centre square, index 6 + 6 * 13 = 84, to show that the next build carves again
    // over whatever the last one left; a reused picture would put water there.
    frag.characters()[6 + 6 * 13] = '~';
    ROOM *again = frag.buildRoom(myLevel.get(), ROOMTYPE_CUBE, 1);
    EXPECT_EQ(again->getTile(6, 6), TILE_MONOLITH);
    EXPECT_EQ(again->getId(), 1);
}

} // namespace
