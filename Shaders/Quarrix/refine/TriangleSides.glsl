// Side 3t + k of the surface runs from corner k of triangle t to its next corner.

uint NextCorner(uint corner)
{
    return corner % 3u == 2u ? corner - 2u : corner + 1u;
}
