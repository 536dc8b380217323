// Slice turns: a push on a monolith carries a ring of twelve rooms one face along, turning
// them across the cube's edges, and turns the side face of an outer slice as a whole.

#include "world/map.h"

#include "world/room.h"

namespace {
enum
{
    SIDE_NORTH,
    SIDE_EAST,
    SIDE_SOUTH,
    SIDE_WEST
};

// The neighbouring face across each side (north, east, south, west) of each face.
const int adj_face[MAP::NUM_FACES][4] = {
    {5, 2, 4, 3}, {4, 2, 5, 3}, {0, 5, 1, 4}, {0, 4, 1, 5}, {0, 2, 1, 3}, {0, 3, 1, 2},
};

// Quarter turns from a face's frame to the neighbour's frame across each side.
const int adj_facerot[MAP::NUM_FACES][4] = {
    {2, 1, 0, -1}, {0, -1, 2, 1}, {-1, 0, 1, 0}, {1, 0, -1, 0}, {0, 0, 0, 0}, {2, 0, 2, 0},
};

struct CELL
{
    int row, col;
    int index() const { return row * 3 + col; }
};

// T(h): a cell of a face grid turned by h quarter turns, the same rotation as a room's grid
// turned by h (one quarter turn carries east to south as seen on the screen).
CELL
turnCell(CELL p, int h)
{
    switch (h & 3) {
    case 1:
        return {2 - p.col, p.row};
    case 2:
        return {2 - p.row, 2 - p.col};
    case 3:
        return {p.col, 2 - p.row};
    default:
        return p;
    }
}
} // namespace

void
MAP::turnSlice(int roomId, int dx, int dy)
{
    int e, cell;
    bool found = findFaceCell(roomId, e, cell);
    ORB_ASSERT(found);
    int r0 = cell / 3, c0 = cell % 3;

    for (int f = 0; f < NUM_FACES; f++)
        for (int c = 0; c < FACE_CELLS; c++)
            faceRoom(f, c)->revertToProtoPortal();

    // The side of face e from which rooms come in: opposite to the push.
    int b = dy > 0 ? SIDE_NORTH : dx < 0 ? SIDE_EAST : dy < 0 ? SIDE_SOUTH : SIDE_WEST;

    int face[4];
    int turn[3];
    CELL slice[4][3];
    face[0] = e;
    for (int i = 0; i < 3; i++)
        slice[0][i] = dx ? CELL{r0, i} : CELL{i, c0};
    for (int k = 0; k < 3; k++) {
        face[k + 1] = adj_face[face[k]][b];
        turn[k] = adj_facerot[face[k]][b];
        for (int i = 0; i < 3; i++)
            slice[k + 1][i] = turnCell(slice[k][i], turn[k]);
        b = (b + turn[k]) & 3;
    }

    for (int k = 0; k < 3; k++) {
        for (int i = 0; i < 3; i++) {
            int &here = myFaceRooms[face[k]][slice[k][i].index()];
            int &there = myFaceRooms[face[k + 1]][slice[k + 1][i].index()];
            std::swap(here, there);
            myRooms(there)->rotateEntireRoom(turn[k]);
            myRooms(here)->rotateEntireRoom(-turn[k]);
        }
    }

    int side = -1, t = 0;
    if (dx && r0 != 1) {
        side = adj_face[e][r0 == 0 ? SIDE_SOUTH : SIDE_NORTH];
        t = r0 == 0 ? -dx : dx;
    } else if (dy && c0 != 1) {
        side = adj_face[e][c0 == 0 ? SIDE_WEST : SIDE_EAST];
        t = c0 == 0 ? -dy : dy;
    }
    if (side >= 0)
        turnFace(side, -t);

    // Rooms carry their distance layers away from the squares the keys name.
    clearAllDistKeys();
    linkAllFaces();
    bumpTopology();
}

// Every room of the face turned by q, and the face's table permuted the same way.
void
MAP::turnFace(int face, int q)
{
    int old[FACE_CELLS];
    for (int c = 0; c < FACE_CELLS; c++) {
        old[c] = myFaceRooms[face][c];
        myRooms(old[c])->rotateEntireRoom(q);
    }
    for (int c = 0; c < FACE_CELLS; c++)
        myFaceRooms[face][turnCell({c / 3, c % 3}, q).index()] = old[c];
}
