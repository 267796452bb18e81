#version 430
// Projects candidate points onto the sweeps of a planar tool: prisms between its outline at either end of the move,
// and for an outline extruded to a thickness, the sweep of that prism.

layout(local_size_x = 32) in;

#include "Kernel.glsl"
#include "ProjectWorkUnit.glsl"

#include "OutlineSheetSweep.glsl"
#include "ConvexPrismSweep.glsl"
#include "PiecesSweepDepth.glsl"

// An extruded outline sweeps its prism. Outside the sweep the nearest pose gives the distance; within it, a convex
// prism's sweep is bounded by the planes of its faces, and another is made up of the sweeps of its pieces.
SweepDistance DistanceToPrismSweep(Sweep sweep, uint element, vec3 point)
{
    float nearest;
    SweepDistance pose = DistanceToNearestPose(sweep, point, nearest);
    if (pose.distance > 0.0)
        return pose;
    if (!toolConvex)
        return KeepsItsFrame(sweep) ? DepthInPiecesSweep(sweep, element, point, pose)
                                    : DepthInTurningPiecesSweep(sweep, point, nearest, pose);
    SweepDistance depth = DepthInConvexPrismSweep(sweep, point);
    return depth.distance < 0.0 ? depth : pose;
}

// The search of a planar tool's sweep cannot stop halfway: one that runs out begins again.
SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling, inout SearchProgress progress)
{
    if (tool.extrusion.y > tool.extrusion.x)
        return DistanceToPrismSweep(sweep, element, point);
    return DistanceToOutlineSheetSweep(sweep, element, point);
}
