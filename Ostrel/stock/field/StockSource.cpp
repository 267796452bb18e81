/*
 * Equality of shared shapes rests on ids, so neither pointer may be null; dexels must also match
 * in their offsets.
 */
#include "Ostrel/stock/field/StockSource.h"

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/stock/GPUTriDexel.h"

namespace Ostrel
{

bool StockSource::Mesh::operator==(const Mesh& other) const
{
    return model->id == other.model->id;
}

bool StockSource::TriDexel::operator==(const TriDexel& other) const
{
    return dexels->id == other.dexels->id && dexels->offsets == other.dexels->offsets;
}

} // namespace Ostrel
