vec3 NormalizeOrZero(vec3 v)
{
    float lengthSquared = dot(v, v);
    return lengthSquared > 1e-30 ? v * inversesqrt(lengthSquared) : vec3(0.0);
}

// The unit normal of a counter-clockwise triangle; zero when it has no area.
vec3 TriangleNormal(vec3 a, vec3 b, vec3 c)
{
    return NormalizeOrZero(cross(b - a, c - a));
}

float MaxComponent(vec3 v)
{
    return max(v.x, max(v.y, v.z));
}

// The height of a triangle over its longest edge.
float TriangleHeight(vec3 a, vec3 b, vec3 c)
{
    float longest = max(distance(a, b), max(distance(b, c), distance(c, a)));
    return length(cross(b - a, c - a)) / max(longest, 1e-20);
}
