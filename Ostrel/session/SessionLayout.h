/// The layout of the session format, shared by its writer and its reader.
///
///     image         = chunk list (one compressed chunk), u64 HashBytes of all before it
///     chunk list    = u32 count, count x {u32 tag, u64 size, payload}
///     compressed    = u64 raw size, u64 packed size, an LZ4 block that unpacks to a chunk list
///     entry list    = u32 count, count x {u32 sub-tag, u64 size, body}
///     counted list  = u64 count, count x {u64 size, item}
///
/// A record is an entry list. A list of fixed-size records is just their bytes; any other list is a counted list.
#pragma once

#include "Ostrel/session/SessionRecords.h"

#include <concepts>
#include <tuple>

namespace Ostrel::SessionLayout
{

enum class ChunkTag : std::uint32_t
{
    Version = 0,
    Toolpath = 1,
    Machine = 2,
    Tools = 3,
    Geometries = 4,
    Stocks = 5,
    QuestionFlags = 6,
    Settings = 7,
    Labels = 8,
    Camera = 9,
    KeyBindings = 10,
    Compressed = 11,
    ViewBoxes = 12,
    CuttingPlane = 13,
    SetupColors = 14
};

/// Calls `visit` with the tag and the member of every chunk after the version, in the order they are written.
template <class Content, class Visit>
void ForEachChunk(Content& content, Visit visit)
{
    visit(ChunkTag::Toolpath, content.toolpath);
    visit(ChunkTag::Machine, content.machine);
    visit(ChunkTag::Tools, content.tools);
    visit(ChunkTag::Geometries, content.geometries);
    visit(ChunkTag::Stocks, content.stocks);
    visit(ChunkTag::QuestionFlags, content.questionFlags);
    visit(ChunkTag::Settings, content.settings);
    visit(ChunkTag::Labels, content.labels);
    visit(ChunkTag::Camera, content.camera);
    visit(ChunkTag::KeyBindings, content.keyBindings);
    visit(ChunkTag::ViewBoxes, content.viewBoxes);
    visit(ChunkTag::SetupColors, content.setupColors);
    visit(ChunkTag::CuttingPlane, content.cuttingPlane);
}

template <class T, class... Candidates>
concept OneOf = (std::same_as<std::remove_const_t<T>, Candidates> || ...);

/// The entries of a record, in the order of their sub-tags. Whatever is not named here is the one entry of its list.
template <class Record>
auto Entries(Record& record)
{
    if constexpr (OneOf<Record, SessionToolpath>)
        return std::tie(record.changeLists, record.items);
    else if constexpr (OneOf<Record, SessionMachine>)
        return std::tie(record.attributes, record.models);
    else if constexpr (OneOf<Record, SessionMachineModel>)
        return std::tie(record.attributes, record.mesh);
    else if constexpr (OneOf<Record, SessionTool>)
        return std::tie(record.attributes, record.sections, record.vertexGroups);
    else if constexpr (OneOf<Record, ToolSectionRecord>)
        return std::tie(record.values, record.segments);
    else if constexpr (OneOf<Record, ToolVertexGroup>)
        return std::tie(record.id, record.vertices);
    else if constexpr (OneOf<Record, SessionBlobRecord>)
        return std::tie(record.attributes, record.blob);
    else if constexpr (OneOf<Record, SessionSettings>)
        return std::tie(record.vectors, record.integers, record.doubles, record.floats, record.bytes);
    else if constexpr (OneOf<Record, SessionKeyBinding>)
        return std::tie(record.values);
    else
        return std::tie(record);
}

/// Calls `visit` with the sub-tag and the member of each entry.
template <class Record, class Visit>
void ForEachEntry(Record& record, Visit visit)
{
    std::uint32_t subTag = 0;
    std::apply([&](auto&... entry) { (visit(subTag++, entry), ...); }, Entries(record));
}

// Where the format departs from its own rules:

/// A machine model's sub-tags are single bytes.
template <class Record>
using SubTag = std::conditional_t<OneOf<Record, SessionMachineModel>, std::uint8_t, std::uint32_t>;

/// These payloads are no entry lists, but a u64 count and the pairs of key and value.
template <class T>
concept CountedMap = OneOf<T, QuestionFlagMap, ViewBoxMap>;

/// This entry has its count in the place of its size.
using ChangeLists = decltype(SessionToolpath::changeLists);

inline bool HasText(MachineAttribute::Id id)
{
    return id == MachineAttribute::Id::Definition || id == MachineAttribute::Id::UserConfiguration;
}

inline bool HasValue(MachineAttribute::Id id)
{
    return id == MachineAttribute::Id::HostUnit || id == MachineAttribute::Id::Layout;
}

} // namespace Ostrel::SessionLayout
