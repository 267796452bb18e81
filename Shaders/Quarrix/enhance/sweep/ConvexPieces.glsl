// Convex pieces within an outline that turns both ways, and the signed distance from the sweep of the prism on one
// of them along a straight way, shifted by as much as the path strays from that way.

#include "PrismPose.glsl"

// Otherwise, convex pieces that lie within the outline, counter-clockwise, two slots to an entry: for each its number
// of corners, then its corners. C++ twins: Qrx::Tools::kMostPieceSlots and kMostPieceCorners.
const uint kMostPieceSlots = 128u;
const uint kMostPieceCorners = 16u;
uniform uint pieceSlots;
uniform vec4 pieces[kMostPieceSlots / 2u];

struct Piece
{
    vec2 corners[kMostPieceCorners];
    uint count;
};

vec2 PieceSlot(uint slot)
{
    vec4 pair = pieces[slot / 2u];
    return (slot & 1u) == 0u ? pair.xy : pair.zw;
}

// The piece whose count stands in `slot`; `slot` moves on to the next one.
Piece LoadPiece(inout uint slot)
{
    Piece piece;
    piece.count = min(uint(PieceSlot(slot).x), kMostPieceCorners);
    for (uint k = 0u; k < piece.count; ++k)
        piece.corners[k] = PieceSlot(min(slot + 1u + k, kMostPieceSlots - 1u));
    slot += 1u + piece.count;
    return piece;
}

// How far the poses that a piece is swept through may stray from those of its straight sweep: by a shift of up to
// `bend`, towards one side, and by the sum of shifts of up to each of `spread` either way. In the frame.
const uint kStraySpreads = 5u;

struct PieceStray
{
    vec3 bend;
    vec3 spread[kStraySpreads];
};

const PieceStray kNoStray =
    PieceStray(vec3(0.0), vec3[kStraySpreads](vec3(0.0), vec3(0.0), vec3(0.0), vec3(0.0), vec3(0.0)));

// How much nearer than the straight sweep's face of outward unit normal `normal` the faces of the poses may come.
float StrayAcross(PieceStray stray, vec3 normal)
{
    // Written out: the loops of an invocation are counted, and this runs for every plane.
    return max(-dot(normal, stray.bend), 0.0) + abs(dot(normal, stray.spread[0])) +
           abs(dot(normal, stray.spread[1])) + abs(dot(normal, stray.spread[2])) +
           abs(dot(normal, stray.spread[3])) + abs(dot(normal, stray.spread[4]));
}

// Raises `bound` to the plane of unit normal `normal` that bounds the sweep of the prism on a piece, as
// AddBoundingPlane does for the whole outline, for every pose that strays from it by `stray`: the plane that holds
// all of them on one side.
void AddPiecePlane(vec3 local, vec3 move, PieceStray stray, Piece piece, vec3 normal, inout float bound,
                   inout vec3 boundNormal)
{
    vec2 heights = PrismHeights();
    float reach = -kFar;
    for (uint k = 0u; k < piece.count; ++k)
        reach = max(reach, dot(piece.corners[k], normal.xy));
    float support = reach + max(normal.z * heights.x, normal.z * heights.y) + max(dot(normal, move), 0.0);
    float distance = dot(normal, local) - support + StrayAcross(stray, normal);
    if (distance > bound)
    {
        bound = distance;
        boundNormal = normal;
    }
}

void AddPiecePlanes(vec3 local, vec3 move, PieceStray stray, Piece piece, vec3 normal, inout float bound,
                    inout vec3 boundNormal)
{
    if (dot(normal, normal) > 1e-12)
    {
        AddPiecePlane(local, move, stray, piece, normalize(normal), bound, boundNormal);
        AddPiecePlane(local, move, stray, piece, -normalize(normal), bound, boundNormal);
    }
}

// The signed distance from the sweep of the prism on a convex piece, which is convex: the farthest of the planes of
// its faces, where it stands and where it ends, and those that its edges span with the move. With a bend, it is the
// distance from the part that this sweep shares with all its copies shifted by up to the bend, which the sweep along
// the parabola start + t move + t (1 - t) 4 bend holds: the (t, shift) at which the prism holds a point make up a
// convex set, which the parabola, rising from no shift to the full one and back, must cross.
float DistanceToPiecePrismSweep(vec3 local, vec3 move, PieceStray stray, Piece piece, out vec3 boundNormal)
{
    float bound = -kFar;
    boundNormal = vec3(0.0, 0.0, 1.0);
    AddPiecePlanes(local, move, stray, piece, vec3(0.0, 0.0, 1.0), bound, boundNormal);
    AddPiecePlanes(local, move, stray, piece, cross(vec3(0.0, 0.0, 1.0), move), bound, boundNormal);
    for (uint k = 0u; k < piece.count; ++k)
    {
        vec3 along = vec3(piece.corners[(k + 1u) % piece.count] - piece.corners[k], 0.0);
        AddPiecePlanes(local, move, stray, piece, cross(along, vec3(0.0, 0.0, 1.0)), bound, boundNormal);
        AddPiecePlanes(local, move, stray, piece, cross(along, move), bound, boundNormal);
    }
    return bound;
}
