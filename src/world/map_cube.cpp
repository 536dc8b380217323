// Building the cube: words, rooms, letters, links and the avatar's place; the cube's letter
// panel and the face colours.

#include "world/map.h"

#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/fragment.h"
#include "world/room.h"

#include <cstring>

// Draws a word for each of the six faces, gives each face nine rooms that carry one letter apiece,
// and links the rooms within a face. The steps of rebuild depend on their order: words come first
// because the rooms copy their letters, and rooms before the avatar because it stands in one. No
// link made here crosses from one face to another. The rest turns the finished rooms into an
// unfolded net of glyphs and colours.
const ATTR_NAMES glb_facecolor[MAP::NUM_FACES] = {ATTR_FACE0, ATTR_FACE1, ATTR_FACE2,
                                                  ATTR_FACE3, ATTR_FACE4, ATTR_FACE5};
const ATTR_NAMES glb_invfacecolor[MAP::NUM_FACES] = {ATTR_FACE0_INVERSE, ATTR_FACE1_INVERSE,
                                                     ATTR_FACE2_INVERSE, ATTR_FACE3_INVERSE,
                                                     ATTR_FACE4_INVERSE, ATTR_FACE5_INVERSE};

// The index in the face word of the letter of each cell: read from the north row down, west
// to east, a face spells its word.
static const int theCellLetter[MAP::FACE_CELLS] = {6, 7, 8, 3, 4, 5, 0, 1, 2};

void
MAP::rebuild(int depth, MOB *avatar, DISPLAY *display, bool /*deeper*/)
{
    myDepth = depth;
    myFOV = nullptr;
    myUserPortalDir[0] = myUserPortalDir[1] = 0;
    myMobCount.clear();
    myAvatar = avatar;
    memset(mySolved, 0, sizeof(mySolved));
    memset(myKnownLetters, 0, sizeof(myKnownLetters));

    // The start-up refuses an empty word list.
    ORB_ASSERT(glbWordList && glbWordList->myWords.entries() > 0);
    for (int face = 0; face < NUM_FACES; face++) {
        // Each draw is independent, so two faces can get the same word.
        const char *word = glbWordList->myWords(rand_choice(glbWordList->myWords.entries()));
        ORB_ASSERT(strlen(word) == WORD_LEN);
        // The extra byte copies the terminating zero.
        memcpy(myWords[face], word, WORD_LEN + 1);
    }
    for (int face = 0; face < NUM_FACES; face++)
        buildFace(face);
    if (avatar)
        placeAvatar(avatar);
    myDisplay = display;
    for (int i = 0; i < NUM_DISTMAPS; i++)
        myDistUse[i] = 0;
}

void
MAP::buildFace(int face)
{
    PTRLIST<FRAGMENT *> &frags = theFragRooms[ROOMTYPE_CUBE];
    ORB_ASSERT(frags.entries() > 0);
    for (int cell = 0; cell < FACE_CELLS; cell++) {
        FRAGMENT *frag = frags(rand_choice(frags.entries()));
        ROOM *room = frag->buildRoom(this, ROOMTYPE_CUBE, face);
        // Cell 0 takes letter 6 and cell 6 takes letter 0, so the first three letters lie in cells
        // 6, 7 and 8.
        room->mySymbol = myWords[face][theCellLetter[cell]];
        myFaceRooms[face][cell] = room->getId();
    }
    linkFace(face);
}

void
MAP::linkFace(int face)
{
    for (int c = 0; c < 6; c++)
        ROOM::link(faceRoom(face, c), 2, faceRoom(face, c + 3), 0);
    // Cells 2, 5 and 8 are left out because they end a row: 2 + 1 would be cell 3, in the next
    // row.
    static const int eastLinks[6] = {0, 1, 3, 4, 6, 7};
    for (int c : eastLinks)
        ROOM::link(faceRoom(face, c), 1, faceRoom(face, c + 1), 3);
}

void
MAP::linkAllFaces()
{
    for (int face = 0; face < NUM_FACES; face++)
        linkFace(face);
}

// The centre room of face 0: next to a random floor square, else any free passable square.
void
MAP::placeAvatar(MOB *avatar)
{
    ROOM *room = faceRoom(0, 4);
    POS square = room->getRandomTile(TILE_FLOOR, POS(), nullptr);
    if (square.valid())
        square = room->spiralSearch(square, 1, true);
    else
        square = room->getRandomPos(POS(), nullptr);
    square.setAngle(0);
    avatar->move(square, false);
    avatar->updateEquippedItems();
}

ATTR_NAMES
MAP::depthColor(int face, bool highlight)
{
    // Keeps the index inside the two tables; a depth that is no face gets the plain colour.
    if (face < 0 || face >= NUM_FACES)
        return ATTR_NORMAL;
    return highlight ? glb_invfacecolor[face] : glb_facecolor[face];
}

void
MAP::buildCube(PTRLIST<u8> &glyphs, PTRLIST<ATTR_NAMES> &attrs) const
{
    // Both lists grow together, so an index means the same character in each. Nothing is cleared
    // first: a full cube adds 21 + 39 + 21 = 81 entries.
    auto put = [&](u8 glyph, ATTR_NAMES attr) {
        glyphs.append(glyph);
        attrs.append(attr);
    };
    auto putRow = [&](int face, int row) {
        for (int col = 0; col < 3; col++) {
            const ROOM *room = faceRoom(face, row * 3 + col);
            // The colour follows the room's own depth, not the face being drawn.
            put(room->mySymbol, depthColor(room->myDepth, false));
        }
    };
    static const int band[4] = {3, 4, 2, 5};
    for (int part = 0; part < 3; part++) {
        // Counts down because row 2, cells 6 to 8, is the north row and must be printed first.
        for (int row = 2; row >= 0; row--) {
            if (part == 1) {
                for (int face : band)
                    putRow(face, row);
            } else {
                // Three blanks put the lone face over or under the band's second face, face 4.
                for (int i = 0; i < 3; i++)
                    put(' ', ATTR_NORMAL);
                putRow(part == 0 ? 0 : 1, row);
            }
            put('\n', ATTR_NORMAL);
        }
    }
}
