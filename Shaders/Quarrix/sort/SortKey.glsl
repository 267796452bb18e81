// Keys are sorted as words. A kernel for floats defines FLOAT_KEYS first.

// A word that compares as the key does.
uint KeyOrder(uint key)
{
#ifdef FLOAT_KEYS
    return key ^ (uint(int(key) >> 31) | 0x80000000u);
#else
    return key;
#endif
}
