// Bit i of a bit field is bit i % 32 of word i / 32, counted from the least significant.

uint BitOf(uint i)
{
    return 1u << (i & 31u);
}

bool HasBit(uint word, uint i)
{
    return (word & BitOf(i)) != 0u;
}
