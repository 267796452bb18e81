#pragma once

#include "Quarrix/Source/enhance/TurnedMaterialLookup.h"
#include "Quarrix/Source/turning/ToolSweepContours.h"

#include <functional>

namespace Qrx
{

/// Turns a stock by its profile instead of on a grid. It keeps the profile at the last position, so that moving on
/// costs only the new elements; moving back starts again from the initial stock.
///
/// Make a new one whenever the stock, or anything of the job but its position, has changed.
class TurningState
{
public:
    /// `exactMesh`: the stock is a mesh, and `initial` its true outline.
    explicit TurningState(TurningProfile initial = {}, bool exactMesh = false);

    /// The colour of the surface that an element has cut; it also gets kUntouched.
    using ElementColor = std::function<glm::vec4(uint32_t element)>;

    /// The cell size of the comparison, for a box of the given size.
    using CellSize = std::function<float(const glm::dvec3& size)>;

    /// The stock at the job's position. With `cellSize`, the profile is split finely enough to carry deviation colours.
    QRX_API::StockModel::Arrays ComputeTurnedStockModel(const TurningJob& job, const ElementColor& color,
                                                        const CellSize& cellSize = {});

    /// The same stock as the initial material for the milling of a mixed job.
    TurnedMaterialLookup GetTurnedmaterialProfile(const TurningJob& job);

    /// The profile at the job's position.
    const TurningProfile& GetCurrentProfile(const TurningJob& job);

private:
    TurningProfile m_initial;
    bool m_exactMesh;

    TurningProfile m_profile;
    uint32_t m_element = 0; ///< With the fraction: the position that m_profile is cut to.
    float m_fraction = 0.0f;
    SegmentCache m_segments;
};

} // namespace Qrx
