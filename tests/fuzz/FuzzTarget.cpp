// The entry of a libFuzzer target for the reader that OSTREL_FUZZ_READER names.
#include "tests/fuzz/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Testing::Reader& reader = Testing::FindReader(OSTREL_FUZZ_READER);
    reader.read({data, size});
    return 0;
}
