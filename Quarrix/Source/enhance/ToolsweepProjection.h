#pragma once

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/enhance/LinkSweeps.h"
#include "Quarrix/Source/enhance/PointProjections.h"

namespace Qrx
{
/// Projects candidate points onto the sweeps of one link. Both arguments must outlive it.
class ToolsweepProjection
{
public:
    ToolsweepProjection(const LinkSweeps& sweeps, PointProjections& target);

    /// Lets every sweep of the batch compete with the surfaces found so far for each of its candidates.
    void ProjectBatch(const CandidateWork& work, const Utils::Batch& batch);

private:
    ComputeKernel BatchKernel(std::string_view file, const CandidateWork& work, const Utils::Batch& batch) const;

    const LinkSweeps& m_sweeps;
    PointProjections& m_target;
    UBO m_profile;
    SSBO m_results;    ///< Distance and normal of each candidate slot.
    SSBO m_unitSweeps; ///< The sweep of each unit of the batch.
};
} // namespace Qrx
