/// What a session file stores, in the shape it is stored in. Most records are lists of small values, each with an id,
/// so that fields can be added without breaking older readers. Multi-byte values are little-endian.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Ostrel
{

static_assert(std::endian::native == std::endian::little, "Values are stored as they lie in memory");

using Bytes = std::vector<std::uint8_t>;

/// The values one after the other without padding, then zeros.
template <std::size_t Size, class... Values>
std::array<std::uint8_t, Size> Pack(const Values&... values)
{
    static_assert((sizeof(Values) + ... + 0) <= Size && (std::is_trivially_copyable_v<Values> && ...));
    std::array<std::uint8_t, Size> bytes{};
    [[maybe_unused]] std::size_t offset = 0;
    ((std::memcpy(bytes.data() + offset, &values, sizeof values), offset += sizeof values), ...);
    return bytes;
}

/// As much of the text as fits before a terminating zero.
template <std::size_t Length, class Char>
std::array<Char, Length> Terminated(std::basic_string_view<Char> text)
{
    std::array<Char, Length> units{};
    text.copy(units.data(), Length - 1);
    return units;
}

/// An id byte and a value of fixed size.
template <std::size_t Size>
struct ValueRecord
{
    ValueRecord() = default;

    template <class Id, class... Values>
    explicit ValueRecord(Id field, const Values&... values)
        : id(static_cast<std::uint8_t>(field)), value(Pack<Size>(values...))
    {
    }

    bool operator==(const ValueRecord&) const = default;

    std::uint8_t id = 0;
    std::array<std::uint8_t, Size> value{};
};

using MoveChangeRecord = ValueRecord<8>;
using ToolAttributeRecord = ValueRecord<512>;
using SectionValueRecord = ValueRecord<16>;
using SegmentValueRecord = ValueRecord<8>;
using VertexValueRecord = ValueRecord<12>;
using BlobAttributeRecord = ValueRecord<64>;
using CameraValueRecord = ValueRecord<24>;
using KeyBindingValueRecord = ValueRecord<4>;
using CuttingPlaneValueRecord = ValueRecord<8>;
static_assert(sizeof(MoveChangeRecord) == 9 && sizeof(ToolAttributeRecord) == 513);

/// Something that holds for a range of moves.
struct ToolpathItemRecord
{
    std::uint32_t kind = 0;
    std::uint32_t firstMove = 0;
    std::uint32_t endMove = 0;
    std::array<std::uint8_t, 8> key{}; ///< The 64-bit name hash of a named motion; bytes, since it is not aligned.
    std::array<std::uint8_t, 512> payload{};
};
static_assert(sizeof(ToolpathItemRecord) == 532);

struct SessionToolpath
{
    /// For each move, the fields whose values differ from the last ones written; every field starts as 0.
    std::vector<std::vector<MoveChangeRecord>> changeLists;
    std::vector<ToolpathItemRecord> items;
};

/// An attribute of a machine, or of one of its models. Its id says whether it has a text or a value.
struct MachineAttribute
{
    enum class Id : std::uint8_t
    {
        Definition = 0, ///< A text. For a model, its name.
        HostUnit = 1,
        Layout = 2,
        UserConfiguration = 3 ///< A text.
    };

    Id id = Id::Definition;
    std::string text;
    std::uint8_t value = 0;
};

struct SessionMachineModel
{
    std::vector<MachineAttribute> attributes;
    Bytes mesh; ///< An .idxlist blob.
};

struct SessionMachine
{
    std::vector<MachineAttribute> attributes;
    std::vector<SessionMachineModel> models;
};

struct ToolSectionRecord
{
    std::vector<SectionValueRecord> values;
    std::vector<SegmentValueRecord> segments;
};

struct ToolVertexGroup
{
    std::uint8_t id = 0;
    std::vector<VertexValueRecord> vertices;
};

struct SessionTool
{
    std::vector<ToolAttributeRecord> attributes;
    std::vector<ToolSectionRecord> sections;
    std::vector<ToolVertexGroup> vertexGroups;
};

/// A geometry or a stock, with the bytes of its mesh so that the session does not depend on the mesh file.
struct SessionBlobRecord
{
    std::vector<BlobAttributeRecord> attributes;
    Bytes blob;
};

/// Lengths are in the host's unit.
enum class SettingKey : std::uint32_t
{
    MachineOrigin = 0,
    Units = 1,
    CollisionTolerance = 2,
    ReportAllCollisions = 3,
    CollisionMode = 4,
    FirstStockRemovalSwitch = 5, ///< Up to 10: the first six bytes of StockRemovalSettings.
    StockRemovalHostFlag = 12,
    CompareEnabled = 13,
    CompareRange = 14,
    StockToLeave = 15,
    FirstStopCondition = 16,      ///< Up to 23: the bytes of StopConditions.
    FirstCollisionHighlight = 24, ///< Up to 26: the bytes of CollisionHighlightSettings.
    PlaybackTime = 27,
    CollideHiddenParts = 28,
    StoppedSpindleMode = 29,
    ToolAxisIsDirection = 30
};

struct SessionSettings
{
    std::map<SettingKey, glm::vec3> vectors;
    std::map<SettingKey, std::uint32_t> integers;
    std::map<SettingKey, double> doubles;
    std::map<SettingKey, float> floats;
    std::map<SettingKey, std::uint8_t> bytes;
};

struct SessionLabel
{
    std::uint16_t index = 0;
    std::u16string text;
};

struct SessionKeyBinding
{
    std::vector<KeyBindingValueRecord> values;
};

enum class ViewBoxKey : std::uint8_t
{
    AxisTransformation = 0, ///< Sixteen floats.
    StockBounds = 1         ///< An AABB around the stock's mesh; empty without one.
};

inline constexpr std::size_t kViewBoxSize = 128;
using ViewBoxMap = std::map<ViewBoxKey, std::array<std::uint8_t, kViewBoxSize>>;

/// The answers of OSV_Question, by id.
using QuestionFlagMap = std::map<std::uint32_t, std::uint8_t>;

/// Keys 0 to 5 are the stock colours 2 to 7; 6, 7 and 8 the comparison's below, within and above.
using SetupColorMap = std::map<std::uint32_t, glm::vec4>;

/// One member for each chunk of the format.
struct SessionContent
{
    static constexpr std::uint64_t kFormatVersion = 5;

    std::uint64_t loadedVersion = kFormatVersion;
    SessionToolpath toolpath;
    SessionMachine machine;
    std::vector<SessionTool> tools;
    std::vector<SessionBlobRecord> geometries;
    std::vector<SessionBlobRecord> stocks;
    QuestionFlagMap questionFlags;
    SessionSettings settings;
    std::vector<SessionLabel> labels;
    std::vector<CameraValueRecord> camera;
    std::vector<SessionKeyBinding> keyBindings;
    ViewBoxMap viewBoxes;
    std::vector<CuttingPlaneValueRecord> cuttingPlane;
    SetupColorMap setupColors;
};

} // namespace Ostrel
