/*
 * Turns an indexed mesh into a byte blob and back. Writing appends the magic word and two
 * length-prefixed blocks; reading eats the same parts from the front of a shrinking view, so takes
 * and appends must keep one order. Lengths are compared with the bytes left before memory is
 * allocated or copied.
 */
#include "Ostrel/geometry/IdxList.h"

#include <algorithm>
#include <bit>

namespace Ostrel
{

namespace
{

// Whole arrays are copied as they lie in memory, so another byte order or a padded vector would
// change the format.
static_assert(std::endian::native == std::endian::little && sizeof(glm::vec3) == 12);

constexpr uint64_t kMagic = 0x00A2AC990EF42C07;

void AppendBytes(std::vector<uint8_t>& blob, const void* data, size_t size)
{
    const size_t start = blob.size();
    blob.resize(start + size);
    std::copy_n(static_cast<const uint8_t*>(data), size, blob.data() + start);
}

template <class T>
void AppendBlock(std::vector<uint8_t>& blob, const std::vector<T>& elements)
{
    const uint64_t size = elements.size() * sizeof(T);
    AppendBytes(blob, &size, sizeof(size));
    AppendBytes(blob, elements.data(), size);
}

// Checks nothing: the caller must know that rest still holds size bytes.
void TakeBytes(ByteView& rest, void* data, size_t size)
{
    std::copy_n(rest.data(), size, static_cast<uint8_t*>(data));
    rest = rest.subspan(size);
}

std::optional<uint64_t> TakeWord(ByteView& rest)
{
    uint64_t word = 0;
    if (rest.size() < sizeof(word))
        return std::nullopt;
    TakeBytes(rest, &word, sizeof(word));
    return word;
}

/// A byte length, rounded down to whole elements, and the elements. Nothing when they are not all there.
template <class T>
std::optional<std::vector<T>> TakeBlock(ByteView& rest)
{
    const std::optional<uint64_t> size = TakeWord(rest);
    // Comparing element counts needs no sum or product that a huge stored length could overflow.
    if (!size || *size / sizeof(T) > rest.size() / sizeof(T))
        return std::nullopt;

    std::vector<T> elements(*size / sizeof(T));
    TakeBytes(rest, elements.data(), elements.size() * sizeof(T));
    return elements;
}

} // namespace

std::vector<uint8_t> WriteIdxList(const IndexedMesh& mesh)
{
    std::vector<uint8_t> blob;
    AppendBytes(blob, &kMagic, sizeof(kMagic));
    AppendBlock(blob, mesh.positions);
    AppendBlock(blob, mesh.indices);
    return blob;
}

std::optional<IndexedMesh> ReadIdxList(ByteView bytes)
{
    // An input shorter than eight bytes gives an empty optional, which also differs from the
    // magic.
    if (TakeWord(bytes) != kMagic)
        return std::nullopt;

    std::optional<std::vector<glm::vec3>> positions = TakeBlock<glm::vec3>(bytes);
    if (!positions)
        return std::nullopt;

    std::optional<std::vector<uint32_t>> indices = TakeBlock<uint32_t>(bytes);
    if (!indices || !bytes.empty())
        return IndexedMesh(*positions);

    // Seven indices become 7 - 1 = 6, two whole triangles.
    indices->resize(indices->size() - indices->size() % 3);
    IndexedMesh mesh(std::move(*positions), std::move(*indices));
    if (!mesh.HasValidIndices())
        return std::nullopt;
    return mesh;
}

} // namespace Ostrel
