// A point's candidate record holds the elements of four surface records near it; 0 is no candidate.

uniform uint pointCount;
uniform uint sweepCount;

// Whether word k names a sweep, and is the first to name it.
bool NamesNewSweep(uvec4 record, uint k)
{
    bool repeated = (k > 0u && record[k] == record.x) || (k > 1u && record[k] == record.y) || (k > 2u && record.w == record.z);
    return record[k] != 0u && record[k] < sweepCount && !repeated;
}
