// The bounding box of an element's sweep: 24 bytes.

struct SweepBox
{
    float minX, minY, minZ;
    float maxX, maxY, maxZ;
};

SweepBox MakeSweepBox(vec3 low, vec3 high)
{
    return SweepBox(low.x, low.y, low.z, high.x, high.y, high.z);
}
