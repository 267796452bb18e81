#include "tests/fuzz/Readers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Testing
{
namespace
{

/// fixtures/<reader>/ holds the inputs that the fuzzers start from and every input that once broke that reader.
TEST(Readers, ReadTheirFixturesWithoutFault)
{
    size_t replayed = 0;
    for (const Reader& reader : Readers())
    {
        const std::filesystem::path folder = SourceFolder() / "tests/fuzz/fixtures" / reader.name;
        if (!std::filesystem::exists(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            SCOPED_TRACE(entry.path().string());
            const std::string bytes = ReadFile(entry.path());
            reader.read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
}

} // namespace
} // namespace Testing
