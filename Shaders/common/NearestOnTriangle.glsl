// The point of a triangle that is nearest to a given one. A triangle's corners are the columns of its matrix.

/// How far along the segment from a to b its nearest point lies.
float NearestFraction(vec3 point, vec3 a, vec3 b)
{
    return clamp(dot(point - a, b - a) / max(dot(b - a, b - a), 1.0e-30), 0.0, 1.0);
}

float SquaredDistance(vec3 a, vec3 b)
{
    return dot(a - b, a - b);
}

/// The weights of the corners. They are exactly 0 for the corners that a nearest edge or corner leaves out.
vec3 NearestWeights(vec3 point, mat3 triangle)
{
    const vec3 normal = cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
    const vec3 areas = vec3(dot(normal, cross(triangle[2] - triangle[1], point - triangle[1])),
                            dot(normal, cross(triangle[0] - triangle[2], point - triangle[2])),
                            dot(normal, cross(triangle[1] - triangle[0], point - triangle[0])));
    if (all(greaterThan(areas, vec3(0.0))))
        return areas / (areas.x + areas.y + areas.z);

    const vec3 along = vec3(NearestFraction(point, triangle[0], triangle[1]),
                            NearestFraction(point, triangle[1], triangle[2]),
                            NearestFraction(point, triangle[2], triangle[0]));
    const mat3 weights = mat3(1.0 - along.x, along.x, 0.0, 0.0, 1.0 - along.y, along.y, along.z, 0.0, 1.0 - along.z);
    const mat3 nearest = triangle * weights;
    const vec3 distances = vec3(SquaredDistance(point, nearest[0]), SquaredDistance(point, nearest[1]),
                                SquaredDistance(point, nearest[2]));
    const vec3 ofOthers = distances.y <= distances.z ? weights[1] : weights[2];
    return distances.x <= min(distances.y, distances.z) ? weights[0] : ofOthers;
}

float SquaredDistanceToTriangle(vec3 point, mat3 triangle)
{
    return SquaredDistance(point, triangle * NearestWeights(point, triangle));
}
