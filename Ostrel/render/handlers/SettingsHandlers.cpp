/// The settings of the stock simulation as the host reads them back.
#include "Ostrel/render/Render.h"

namespace Ostrel
{

StockCompareSettings Render::GetStockCompare() const
{
    return m_settings.CompareInHostUnits(m_units.MillimetresPerUnit());
}

} // namespace Ostrel
