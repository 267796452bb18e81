/*
 * Checks a session image against the hash at its end, then fills a SessionContent from its tagged
 * chunks. A chunk list leads to records, records to entries, and the ReadBody overloads read each
 * entry by its type. A compressed chunk is unpacked and read by a further RecordReader into the
 * same content. All reads go through ChunkCursor, which gives zeros or nothing past the end, so
 * the return value tells only whether the hash matched and not whether every chunk was complete.
 */
#include "Ostrel/session/ChunkStream.h"
#include "Ostrel/session/SessionFormat.h"
#include "Ostrel/session/SessionLayout.h"
#include "Quarrix/Source/math/ContentHash.h"

#include <lz4.h>

namespace Ostrel
{
namespace
{

using namespace SessionLayout;

/// LZ4 cannot pack more than this many bytes into one.
constexpr std::uint64_t kGreatestRatio = 255;
// The outermost reader has depth 0, so compressed chunks are opened at depths 0 to 7 and ignored
// at 8.
constexpr int kDeepestNesting = 8;
constexpr std::size_t kSizeField = sizeof(std::uint64_t);

/// Reads chunk lists. A payload is read as far as its content goes; its size only serves to skip an unknown one.
class RecordReader : ChunkCursor
{
public:
    /// `unpackBudget` is what all compressed chunks of the image may still unpack to. They share it, or each level
    /// of nesting would multiply it.
    RecordReader(std::span<const std::uint8_t> bytes, std::uint64_t& unpackBudget, int depth)
        : ChunkCursor(bytes), m_unpackBudget(unpackBudget), m_depth(depth)
    {
    }

    void ReadChunkList(SessionContent& content)
    {
        ReadTaggedList<ChunkTag>([&](ChunkTag tag, std::uint64_t) { return ReadChunk(content, tag); });
    }

private:
    /// `readOne` gets each tag and size, and returns false for what it does not know.
    template <class Tag, class ReadOne>
    void ReadTaggedList(ReadOne readOne)
    {
        // The count is signed, and a negative one reads nothing. A count that is too large ends as
        // soon as the rest cannot hold another tag and size.
        for (auto count = Read<std::int32_t>(); count > 0 && Remaining() >= sizeof(Tag) + kSizeField; --count)
        {
            const auto tag = Read<Tag>();
            const auto size = Read<std::uint64_t>();
            // Only for an unknown tag is the size used to move on. After a known one the reader
            // stands where the content ended, so each reader must consume exactly what its chunk
            // holds.
            if (!readOne(tag, size))
                Skip(size);
        }
    }

    /// Calls `readOne` `count` times, or as often as the bytes can still hold an item.
    template <class ReadOne>
    void Repeat(std::uint64_t count, std::size_t smallestItem, ReadOne readOne)
    {
        for (; count > 0 && Remaining() >= smallestItem; --count)
            readOne();
    }

    bool ReadChunk(SessionContent& content, ChunkTag tag)
    {
        if (tag == ChunkTag::Version)
            content.loadedVersion = Read<std::uint64_t>();
        else if (tag == ChunkTag::Compressed)
            ReadCompressed(content);

        ForEachChunk(content,
                     [&](ChunkTag memberTag, auto& member)
                     {
                         if (memberTag != tag)
                             return;
                         // The member is reset first, so when a tag occurs twice the later chunk
                         // replaces the earlier one instead of adding to it.
                         member = {};
                         ReadRecord(member);
                     });
        // Any greater tag is reported as unknown, and ReadTaggedList then skips its payload.
        return tag <= ChunkTag::SetupColors;
    }

    void ReadCompressed(SessionContent& content)
    {
        const auto rawSize = Read<std::uint64_t>();
        const auto packed = Take(Read<std::uint64_t>());
        // All limits are applied before memory is taken. 100 packed bytes may claim at most 100 *
        // 255 = 25500 raw bytes, and less if the budget is lower. If the packed size runs past the
        // end, Take gives nothing, the limit becomes 0 and the chunk is dropped.
        const std::uint64_t largest =
            std::min<std::uint64_t>({packed.size() * kGreatestRatio, m_unpackBudget, LZ4_MAX_INPUT_SIZE});
        if (rawSize == 0 || rawSize > largest || packed.size() > LZ4_MAX_INPUT_SIZE || m_depth >= kDeepestNesting)
            return;

        // Charged before the nested chunks are read, so that they can use only what is left.
        m_unpackBudget -= rawSize;
        Bytes raw(rawSize);
        LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()), reinterpret_cast<char*>(raw.data()),
                            static_cast<int>(packed.size()), static_cast<int>(raw.size()));
        RecordReader(raw, m_unpackBudget, m_depth + 1).ReadChunkList(content);
    }

    template <class Record>
    void ReadRecord(Record& record)
    {
        ReadTaggedList<SubTag<Record>>(
            [&](std::uint32_t subTag, std::uint64_t size)
            {
                ForEachEntry(record,
                             [&](std::uint32_t entryTag, auto& entry)
                             {
                                 if (entryTag == subTag)
                                     ReadBody(entry, size);
                             });
                // The sub tags count the entries of the record from 0, so the number of entries is
                // the first unknown tag.
                return subTag < std::tuple_size_v<decltype(Entries(record))>;
            });
    }

    // A map that is a chunk of its own starts with its number of pairs. One that is an entry of a
    // record has only a size in bytes and goes through ReadBody.
    template <CountedMap Map>
    void ReadRecord(Map& map)
    {
        ReadPairs(map, Read<std::uint64_t>());
    }

    void ReadRecord(MachineAttribute& attribute)
    {
        attribute.id = Read<MachineAttribute::Id>();
        // The id decides what follows it: a sized text, a single byte or nothing.
        if (HasText(attribute.id))
            ReadSized(attribute.text);
        else if (HasValue(attribute.id))
            attribute.value = Read<std::uint8_t>();
    }

    template <class Records>
    void ReadSized(Records& records)
    {
        // The size is in bytes. If it does not fit the record size or the bytes left, the records
        // stay unchanged and only the size itself has been read.
        ReadFixedRecords(records, Read<std::uint64_t>());
    }

    void ReadBody(std::uint8_t& value, std::uint64_t) { value = Read<std::uint8_t>(); }

    template <class Item>
    void ReadBody(std::vector<Item>& items, std::uint64_t size)
    {
        items.clear();
        // Plain items fill the whole body, so their number follows from its size. Other items vary
        // in length, so their body starts with a count.
        if constexpr (std::is_trivially_copyable_v<Item>)
        {
            ReadFixedRecords(items, size);
        }
        else
        {
            Repeat(Read<std::uint64_t>(), kSizeField,
                   [&]
                   {
                       // Each item has its size in front, which is not needed because ReadRecord
                       // finds the end from the content.
                       Skip(kSizeField);
                       ReadRecord(items.emplace_back());
                   });
        }
    }

    // For change lists the size field holds the number of lists and not a number of bytes.
    void ReadBody(ChangeLists& lists, std::uint64_t count)
    {
        lists.clear();
        Repeat(count, kSizeField, [&] { ReadSized(lists.emplace_back()); });
    }

    void ReadBody(std::vector<SessionLabel>& labels, std::uint64_t)
    {
        labels.clear();
        // The index is read while the label is built, before ReadSized reads the text, which
        // matches their order in the bytes.
        Repeat(Read<std::uint64_t>(), sizeof(SessionLabel::index) + kSizeField,
               [&] { ReadSized(labels.emplace_back(SessionLabel{.index = Read<std::uint16_t>()}).text); });
    }

    template <class Key, class Value>
    void ReadBody(std::map<Key, Value>& map, std::uint64_t size)
    {
        constexpr std::size_t pairSize = sizeof(Key) + sizeof(Value);
        // Key and value lie next to each other without padding, so the pair size is the plain sum.
        // With 4 and 8 bytes, a size of 36 gives 3 pairs, while 40 is no whole number and reads
        // nothing.
        if (size % pairSize == 0 && size <= Remaining())
            ReadPairs(map, size / pairSize);
    }

    template <class Key, class Value>
    void ReadPairs(std::map<Key, Value>& map, std::uint64_t count)
    {
        Repeat(count, sizeof(Key) + sizeof(Value),
               [&]
               {
                   // The key needs a statement of its own. In a single assignment the right side
                   // is evaluated first, so the value would be read from the key's bytes. If a key
                   // occurs twice, the later value stays.
                   const auto key = Read<Key>();
                   map[key] = Read<Value>();
               });
    }

    // Refers to the variable in ReadSessionBlob, so readers at every depth draw on the same
    // amount.
    std::uint64_t& m_unpackBudget;
    int m_depth;
};

} // namespace

bool ReadSessionBlob(SessionContent& content, std::span<const std::uint8_t> image)
{
    constexpr std::size_t hashSize = sizeof(std::uint64_t);
    if (image.size() < hashSize)
        return false;
    const auto body = image.first(image.size() - hashSize);
    // The hash covers everything before its own eight bytes. Content is not touched until it
    // matches, so a false result leaves it as it was.
    if (ChunkCursor(image.last(hashSize)).Read<std::uint64_t>() != Qrx::HashBytes(body.data(), body.size()))
        return false;

    // Twice what the whole body could unpack to at the greatest ratio: a body of 1000 bytes gets 2
    // * 255 * 1000 = 510000 bytes for all levels together.
    std::uint64_t unpackBudget = 2 * kGreatestRatio * body.size();
    RecordReader(body, unpackBudget, 0).ReadChunkList(content);
    return true;
}

} // namespace Ostrel
