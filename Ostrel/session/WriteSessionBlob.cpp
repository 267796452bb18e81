/*
 * Turns the content of a session into the bytes of an image. RecordWriter first writes the plain
 * chunk list, led by the tables in SessionLayout.h; CompressBlock packs it, and WriteSessionBlob
 * makes the result the only chunk of an outer list and appends the hash. The reader relies on the
 * same tables, so a change of layout belongs there rather than here.
 */
#include "Ostrel/session/ChunkStream.h"
#include "Ostrel/session/SessionFormat.h"
#include "Ostrel/session/SessionLayout.h"
#include "Quarrix/Source/math/ContentHash.h"

#include <lz4hc.h>

#include <stdexcept>

namespace Ostrel
{
namespace
{

using namespace SessionLayout;

constexpr int kCompressionLevel = 9;

// WriteRecord writes an item with its sub-tags, WriteEntry puts the size before an entry, and
// WriteBody writes the bare contents, calling WriteRecord again for nested items. The more
// specific overloads are the exceptions of the format.
class RecordWriter : public ChunkWriter
{
public:
    void WriteChunkList(const SessionContent& content)
    {
        // The version is not visited by ForEachChunk, so the count starts at 1; the thirteen
        // members bring it to 14.
        std::uint32_t count = 1;
        ForEachChunk(content, [&](ChunkTag, const auto&) { ++count; });
        AppendU32(count);

        Append(ChunkTag::Version);
        // The current version is written even if the content was loaded from an older one, since
        // the layout written is the current one.
        AppendSized([&] { AppendU64(SessionContent::kFormatVersion); });
        ForEachChunk(content,
                     [&](ChunkTag tag, const auto& member)
                     {
                         Append(tag);
                         AppendSized([&] { WriteRecord(member); });
                     });
    }

private:
    template <class Record>
    void WriteRecord(const Record& record)
    {
        // A member without named entries, such as the list of tools, counts as one entry with
        // sub-tag 0.
        AppendU32(std::tuple_size_v<decltype(Entries(record))>);
        ForEachEntry(record,
                     [&](std::uint32_t subTag, const auto& entry)
                     {
                         Append(static_cast<SubTag<Record>>(subTag));
                         WriteEntry(entry);
                     });
    }

    template <CountedMap Map>
    void WriteRecord(const Map& map)
    {
        AppendU64(map.size());
        WriteBody(map);
    }

    void WriteRecord(const MachineAttribute& attribute)
    {
        Append(attribute.id);
        if (HasText(attribute.id))
            AppendSizedBytes(attribute.text);
        else if (HasValue(attribute.id))
            Append(attribute.value);
    }

    template <class Entry>
    void WriteEntry(const Entry& entry)
    {
        AppendSized([&] { WriteBody(entry); });
    }

    void WriteEntry(const ChangeLists& lists)
    {
        // Each move keeps its place even when nothing changed, as a list of size 0. Two changes of
        // 9 bytes make a list of 18.
        AppendU64(lists.size());
        for (const auto& changes : lists)
            AppendSizedBytes(changes);
    }

    void WriteBody(std::uint8_t value) { Append(value); }

    template <class Item>
    void WriteBody(const std::vector<Item>& items)
    {
        if constexpr (std::is_trivially_copyable_v<Item>)
        {
            // No count is written, because the entry's size implies it: six camera records of 25
            // bytes give 150.
            AppendBytes(items);
        }
        else
        {
            AppendU64(items.size());
            for (const Item& item : items)
                AppendSized([&] { WriteRecord(item); });
        }
    }

    void WriteBody(const std::vector<SessionLabel>& labels)
    {
        AppendU64(labels.size());
        for (const SessionLabel& label : labels)
        {
            // The index stands before the size and is not counted in it, unlike the items of other
            // counted lists.
            Append(label.index);
            AppendSizedBytes(label.text);
        }
    }

    template <class Key, class Value>
    void WriteBody(const std::map<Key, Value>& map)
    {
        // The pairs have no padding between key and value. A setup colour takes 4 + 16 bytes, so
        // nine of them take 180.
        for (const auto& [key, value] : map)
        {
            Append(key);
            Append(value);
        }
    }
};

Bytes CompressBlock(const Bytes& raw)
{
    // LZ4 takes its sizes as int, so this test has to come before the cast.
    if (raw.size() > LZ4_MAX_INPUT_SIZE)
        throw std::length_error("The session is too large to be stored");

    const int rawSize = static_cast<int>(raw.size());
    // The bound is the worst case for this input, so data that does not shrink still fits; the
    // excess is cut off below.
    Bytes packed(static_cast<std::size_t>(LZ4_compressBound(rawSize)));
    const int packedSize =
        LZ4_compress_HC(reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(packed.data()), rawSize,
                        static_cast<int>(packed.size()), kCompressionLevel);
    if (packedSize <= 0)
        throw std::runtime_error("The session could not be compressed");
    packed.resize(static_cast<std::size_t>(packedSize));
    return packed;
}

} // namespace

Bytes WriteSessionBlob(const SessionContent& content)
{
    RecordWriter inner;
    inner.WriteChunkList(content);

    ChunkWriter image;
    image.AppendU32(1);
    image.Append(ChunkTag::Compressed);
    image.AppendSized(
        [&]
        {
            // An LZ4 block does not record its unpacked size, so it is stored beside it.
            image.AppendU64(inner.bytes.size());
            image.AppendSizedBytes(CompressBlock(inner.bytes));
        });
    image.AppendU64(Qrx::HashBytes(image.bytes.data(), image.bytes.size()));
    return std::move(image.bytes);
}

} // namespace Ostrel
