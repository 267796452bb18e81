#pragma once

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/enhance/LinkSweeps.h"
#include "Quarrix/Source/enhance/PointProjections.h"
#include "Quarrix/Source/gl/LoopBudget.h"

#include <cstdint>
#include <set>

namespace Qrx
{
/// Projects candidate points onto the sweeps of one link. All arguments must outlive it.
class ToolsweepProjection
{
public:
    /// Room for what the kernels of a batch pass on. It only grows, and a caller that keeps it from one projection to
    /// the next spares itself the allocation of megabytes and the faults of their pages.
    struct Room
    {
        SSBO results;          ///< Distance and normal of each candidate slot.
        SSBO unitSweeps;       ///< The sweep of each unit of the batch.
        LoopBudget loopBudget; ///< Names the candidates whose measurement ran out of an invocation's loop budget.
        std::set<uint32_t> namedSweeps; ///< Those that an error names already: each round measures them again.
        SSBO pausedSearches;            ///< The searches that a dispatch paused, after a header.
        SSBO resumedSearches;           ///< Those that it takes up again, as the last dispatch paused them.
    };

    /// A search that ran out, paused where it stands; the kernel's own record of it. GLSL twin: ProjectWorkUnit.glsl.
    struct PausedSearch
    {
        uint32_t slot;
        uint32_t padding[3];
        uint32_t probes;
        uint32_t stage;
        uint32_t padding2[2];
        glm::vec4 found[4];
    };
    static_assert(sizeof(PausedSearch) == 96);
    /// The header of a list of them.
    struct PausedSearches
    {
        uint32_t count = 0; ///< Of searches paused, including those that found no room.
        uint32_t stuck = 0; ///< Of searches that went no further in a whole budget.
        uint32_t firstStuckElement = LoopBudget::kNone;
        uint32_t padding = 0;
    };
    /// How many searches a list holds. The slot of a search that finds no room is marked, and measured again later.
    static constexpr uint32_t kPausedSearchRoom = 16'384;

    ToolsweepProjection(const LinkSweeps& sweeps, PointProjections& target, Room& room);

    /// Lets every sweep of the batch compete with the surfaces found so far for each of its candidates. A candidate
    /// whose measurement runs out of the kernel's loop budget, or whose loops the driver stops, bids for nothing; the
    /// batch is then measured again with one candidate an invocation, and then with one a group, and what still runs
    /// out keeps the surface found before, with an error that names its sweep once.
    void ProjectBatch(const CandidateWork& work, const Utils::Batch& batch);

private:
    /// Clears the list of paused searches, for the next dispatch to fill.
    void ClearPausedSearches();
    PausedSearches ReadPausedSearches() const;

    ComputeKernel BatchKernel(std::string_view file, const CandidateWork& work, const Utils::Batch& batch) const;

    const LinkSweeps& m_sweeps;
    PointProjections& m_target;
    UBO m_profile;
    /// The convex pieces of the tool's outline, each as its number of corners and then its corners, two slots to an
    /// entry, as the kernel's uniform array takes them.
    std::vector<glm::vec4> m_pieces;
    uint32_t m_pieceSlots = 0;
    Room& m_room;
};
} // namespace Qrx
