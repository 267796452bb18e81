// The table of Qrx::NestedBinLookup holds one float for each of the B slabs, then the B^2 columns, then the B^3
// cells: the least x, y or z of the bin's points, +infinity for a bin of padding. A bin reaches to its next sibling.

uint FirstEntryOfTier(uint tier, uint binsPerDim)
{
    return tier == 0u ? 0u : tier == 1u ? binsPerDim : binsPerDim + binsPerDim * binsPerDim;
}
