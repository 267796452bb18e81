// A point's candidate record holds the elements of four surface records near it; 0 is no candidate.

uniform uint pointCount;
uniform uint sweepCount;

// Whether word k names a sweep, and is the first to name it.
bool NamesNewSweep(uvec4 record, uint k)
{
    bool repeated = false;
    for (uint earlier = 0u; earlier < k; ++earlier)
        repeated = repeated || record[earlier] == record[k];
    return record[k] != 0u && record[k] < sweepCount && !repeated;
}
