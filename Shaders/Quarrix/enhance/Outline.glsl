// The signed distance from an outline of segments and arcs that has its inside on the left. The pieces may come in any
// order. Corners are kept apart from sides and collect the normals of all pieces that end in them: only that sum tells
// inside from outside at a sharp corner.

const float kFar = 1e30;

struct OutlineQuery
{
    vec2 point;
    float sideDistance; // Signed.
    vec2 sideNormal;
    vec2 cornerOffset; // From the nearest corner to the point.
    vec2 cornerNormal;
};

struct OutlineDistance
{
    float distance; // Negative inside.
    vec2 normal;    // Points outward.
};

float Cross(vec2 a, vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

OutlineQuery BeginOutline(vec2 point)
{
    return OutlineQuery(point, kFar, vec2(0.0, 1.0), vec2(1e15), vec2(0.0, 1.0));
}

void AddCorner(inout OutlineQuery query, vec2 corner, vec2 normal)
{
    vec2 offset = query.point - corner;
    if (offset == query.cornerOffset)
    {
        query.cornerNormal += normal;
    }
    else if (dot(offset, offset) < dot(query.cornerOffset, query.cornerOffset))
    {
        query.cornerOffset = offset;
        query.cornerNormal = normal;
    }
}

void AddSide(inout OutlineQuery query, float distance, vec2 normal)
{
    if (abs(distance) < abs(query.sideDistance))
    {
        query.sideDistance = distance;
        query.sideNormal = normal;
    }
}

void AddSegment(inout OutlineQuery query, vec2 from, vec2 to)
{
    vec2 along = normalize(to - from);
    vec2 normal = vec2(along.y, -along.x);
    AddCorner(query, from, normal);
    AddCorner(query, to, normal);
    if (dot(query.point - from, along) >= 0.0 && dot(query.point - to, along) <= 0.0)
        AddSide(query, dot(query.point - from, normal), normal);
}

// The arc takes the shorter way; a half circle runs clockwise.
void AddArc(inout OutlineQuery query, vec2 from, vec2 to, vec2 center)
{
    vec2 start = from - center;
    vec2 end = to - center;
    vec2 ray = query.point - center;
    float turn = Cross(start, end) > 0.0 ? 1.0 : -1.0;
    float radius = length(end);
    AddCorner(query, from, turn / radius * start);
    AddCorner(query, to, turn / radius * end);
    if (turn * Cross(start, ray) >= 0.0 && turn * Cross(ray, end) >= 0.0 && ray != vec2(0.0))
        AddSide(query, turn * (length(ray) - radius), turn * normalize(ray));
}

OutlineDistance EndOutline(OutlineQuery query)
{
    float cornerDistance = length(query.cornerOffset);
    if (abs(query.sideDistance) <= cornerDistance)
        return OutlineDistance(query.sideDistance, query.sideNormal);

    float side = dot(query.cornerOffset, query.cornerNormal) < 0.0 ? -1.0 : 1.0;
    vec2 outward = cornerDistance > 1e-12 ? side * query.cornerOffset : query.cornerNormal;
    return OutlineDistance(side * cornerDistance, normalize(outward));
}
