// The shipped room templates: every one must pass the start-up reader (a bad template ends the
// program before the first level), the cube's templates must be able to turn, and the rooms
// built straight from their pictures must hang together.

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The space belongs here because a cropped picture keeps the blank corners of a ragged room. A tab
// does not: isBlank lets it pad the margins, but inside the picture expectReadable reports it.
const std::string LEGEND = "#.,x %B$(A+\"&*;<>=FKOPQSVWX^_h~";
// Squares a walker can cross; doors count, and so does a hidden door once it has been found.
const std::string PASSABLE = ".,x%B$(A\"&;<>=KQSW_h";
// Measured after the line end is cut off, so 499 characters pass and 500 mark the template
// overlong.
const size_t MAX_LINE = 499;

bool
isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct TEMPLATE
{
    std::string myName;
    std::vector<std::string> myLines; // non-empty lines, cut at their first CR or LF
    // Set when reading stopped at a line that was too long; myLines then holds just the lines
    // before it.
    bool myOverlong = false;
};

TEMPLATE
readTemplate(const fs::path &path)
{
    TEMPLATE t;
    t.myName = path.filename().string();
    // Binary mode hands over CR and LF unchanged on every platform, so the cut below decides alone
    // where a line ends.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Without a CR the search gives npos and substr keeps the whole line. A CR in mid-line
        // drops the rest of it.
        line = line.substr(0, line.find_first_of("\r\n"));
        if (line.size() > MAX_LINE) {
            t.myOverlong = true;
            break;
        }
        // A line of spaces is kept, but an empty one vanishes, so the rows above and below it
        // become neighbours.
        if (!line.empty())
            t.myLines.push_back(line);
    }
    return t;
}

std::vector<TEMPLATE>
shippedTemplates()
{
    std::vector<TEMPLATE> all;
    for (const auto &entry : fs::directory_iterator(orb_sourcePath("rooms"))) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && ext == ".map")
            all.push_back(readTemplate(entry.path()));
    }
    // Directory iteration has no specified order; sorting by name makes failures appear in the
    // same order everywhere.
    std::sort(all.begin(), all.end(),
              [](const TEMPLATE &a, const TEMPLATE &b) { return a.myName < b.myName; });
    return all;
}

// The picture: the bounding box of the non-blank characters, as the start-up reader cuts it.
std::vector<std::string>
picture(const TEMPLATE &t)
{
    auto hasInk = [](const std::string &l) {
        return std::any_of(l.begin(), l.end(), [](char c) { return !isBlank(c); });
    };
    auto first = std::find_if(t.myLines.begin(), t.myLines.end(), hasInk);
    auto last = std::find_if(t.myLines.rbegin(), t.myLines.rend(), hasInk);
    // This must come before the box is built: with no ink, first is the end and last.base() the
    // beginning, a reversed range.
    if (first == t.myLines.end())
        return {};
    // base() of the reverse iterator points one past the last inked row, so that row is included.
    std::vector<std::string> box(first, last.base());
    // Columns are shared by all rows. For "  ##  " and " ####", left becomes 1 and right 4, and
    // the rows are cut to " ## " and "####".
    size_t left = std::string::npos, right = 0;
    for (const auto &l : box) {
        size_t lo = 0;
        while (lo < l.size() && isBlank(l[lo]))
            lo++;
        left = std::min(left, lo);
        // The test decrements after comparing, so the unsigned index stops at 0 instead of
        // wrapping round.
        for (size_t i = l.size(); i-- > 0;)
            if (!isBlank(l[i])) {
                right = std::max(right, i);
                break;
            }
    }
    for (auto &l : box) {
        if (l.size() < right + 1)
            return {}; // the reader stops the program with "Short line in fragment"
        l = l.substr(left, right - left + 1);
    }
    return box;
}

bool
startsWith(const std::string &s, const std::string &prefix)
{
    // compare clamps the length to what s has, so a name shorter than the prefix simply differs.
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Squares reachable from the first passable one, stepping in all eight directions.
size_t
reachable(const std::vector<std::string> &pic, size_t &passableCount)
{
    // The width is taken from the row itself, so uneven rows and an empty picture stay within
    // bounds.
    auto passable = [&](int x, int y) {
        return y >= 0 && y < (int)pic.size() && x >= 0 && x < (int)pic[y].size() &&
               PASSABLE.find(pic[y][x]) != std::string::npos;
    };
    std::vector<std::pair<int, int>> frontier;
    passableCount = 0;
    for (int y = 0; y < (int)pic.size(); y++)
        for (int x = 0; x < (int)pic[y].size(); x++)
            if (passable(x, y)) {
                passableCount++;
                // Just one square seeds the search; the other passable squares are only counted,
                // for comparison with the number reached.
                if (frontier.empty())
                    frontier.push_back({x, y});
            }
    std::set<std::pair<int, int>> seen(frontier.begin(), frontier.end());
    while (!frontier.empty()) {
        auto [x, y] = frontier.back();
        frontier.pop_back();
        // insert succeeds once per square, so each is pushed at most once and the loop ends. The
        // step 0,0 is already in seen. Diagonal steps pass between two wall corners.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (passable(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second)
                    frontier.push_back({x + dx, y + dy});
    }
    return seen.size();
}

// A failed ASSERT leaves this function only, so the calling test still goes on to the next
// template.
void
expectReadable(const TEMPLATE &t)
{
    SCOPED_TRACE(t.myName);
    EXPECT_FALSE(t.myOverlong);
    ASSERT_FALSE(t.myLines.empty()) << "empty template";
    std::vector<std::string> pic = picture(t);
    ASSERT_FALSE(pic.empty()) << "blank template, or a line short of the right edge";
    for (const auto &row : pic)
        for (char c : row)
            EXPECT_NE(LEGEND.find(c), std::string::npos)
                << "unknown map character '" << c << "' (" << int((unsigned char)c) << ")";
}

} // namespace

TEST(ShippedRoomsTest, EveryTemplatePassesTheStartUpReader)
{
    std::vector<TEMPLATE> all = shippedTemplates();
    ASSERT_FALSE(all.empty()) << "the game refuses to start without a .map file";
    for (const TEMPLATE &t : all)
        expectReadable(t);
}

TEST(ShippedRoomsTest, EveryRoomTypeHasATemplate)
{
    std::vector<TEMPLATE> all = shippedTemplates();
    auto any = [&](auto pred) { return std::any_of(all.begin(), all.end(), pred); };
    EXPECT_TRUE(any([](const TEMPLATE &t) { return startsWith(t.myName, "y"); })) << "cube";
    EXPECT_TRUE(any([](const TEMPLATE &t) { return startsWith(t.myName, "village"); }));
    EXPECT_TRUE(any([](const TEMPLATE &t) { return startsWith(t.myName, "x"); }));
    EXPECT_TRUE(any([](const TEMPLATE &t) {
        return !startsWith(t.myName, "y") && !startsWith(t.myName, "x") &&
               !startsWith(t.myName, "village");
    })) << "a template of no prefix group";
}

TEST(ShippedRoomsTest, CubeTemplatesAreOddSquaresThatCanTurn)
{
    for (const TEMPLATE &t : shippedTemplates()) {
        if (!startsWith(t.myName, "y"))
            continue;
        SCOPED_TRACE(t.myName);
        std::vector<std::string> pic = picture(t);
        ASSERT_FALSE(pic.empty());
        size_t side = pic.size();
        // A quarter turn swaps width and height, so each row must be as long as the picture is
        // high.
        EXPECT_TRUE(std::all_of(pic.begin(), pic.end(), [&](const std::string &row) {
            return row.size() == side;
        })) << "not square";
        // An odd side has a middle square that stays put in a turn: with side 9 it is 4,4.
        EXPECT_EQ(side % 2, 1u) << "even side";
        EXPECT_GE(side, 9u);
    }
}

TEST(ShippedRoomsTest, PlainRoomsAreOneConnectedSpace)
{
    for (const TEMPLATE &t : shippedTemplates()) {
        if (startsWith(t.myName, "y"))
            continue; // the carver redraws these each time
        SCOPED_TRACE(t.myName);
        size_t passable = 0;
        size_t reached = reachable(picture(t), passable);
        // An empty picture gives 0 passable and 0 reached, which the equality below would accept.
        EXPECT_GT(passable, 0u);
        EXPECT_EQ(reached, passable) << "some squares cannot be reached";
    }
}
