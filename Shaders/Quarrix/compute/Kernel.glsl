// Work groups are laid out on a grid that may hold more of them than were asked for (Qrx::Utils::DispatchGrid), so
// every kernel checks its index. Include this after the local size is declared.

uint GroupIndex()
{
    return gl_WorkGroupID.y * gl_NumWorkGroups.x + gl_WorkGroupID.x;
}

uint InvocationIndex()
{
    return GroupIndex() * gl_WorkGroupSize.x + gl_LocalInvocationID.x;
}
