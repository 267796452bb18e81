/*
 * Serialises the inputs of one engine step, and its model, into a binary image and writes that to
 * a file. Small encoders build nested blobs from the bottom up: raw values are appended as they
 * are, while arrays and inner blobs get a 64-bit byte length in front. EncodeStep gathers them
 * into tagged sections behind a header word, and WriteStep stores the result. The numbers of the
 * enums and the order of the fields are part of the format, so changing either changes what a
 * reader finds.
 */
#include "Quarrix/Source/engine/DebugRecorder.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace Qrx::DebugRecorder
{
namespace
{
using QRX_API::StockModel::Arrays;

constexpr uint32_t kHeaderWithField = 8;
constexpr uint32_t kHeaderWithoutField = 10;

// These tags are written to the image as 32-bit numbers, so an enumerator must keep its value; the
// gaps are harmless to the encoder.
enum class Section : uint32_t
{
    Elements = 0,
    Values = 1,
    Links = 3,
    ProfileTools = 4,
    Model = 5,
    Stock = 6,
    Intersection = 7,
    Colors = 9,
    SurfaceVertices = 10,
    SurfaceIndices = 11,
    Field = 12,
    OutlineTools = 13,
};

enum class Shape : uint32_t
{
    Cylinder = 0,
    Box = 1,
    Mesh = 2,
    None = 4,
    OrientedBox = 5,
};

enum class Key : uint32_t
{
    ValidTypes = 0,
    CollisionTypes = 1,
    CellSize = 2,
    Rounds = 3,
    InstanceDataSwitch = 4,
    TwoShotSwitch = 6,
    AttributeTolerance = 7,
    UpdateRequested = 8,
    Element = 9,
    Fraction = 10,
};

/// Bytes that go into another image with their length before them.
struct Blob
{
    std::vector<std::byte> bytes;

    template <class T>
    void Add(const T& value)
    {
        // The value's memory is copied as it is, in the byte order and layout of the machine,
        // which makes sense for trivially copyable types alone.
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(std::as_bytes(std::span(&value, 1)));
    }

    // An inner blob goes through the array overload and so gets its length in front; AddBytes
    // appends without one.
    void Add(const Blob& blob) { Add(blob.bytes); }

    template <class T>
    void Add(const std::vector<T>& array)
    {
        // The length counts bytes, not elements: three floats are announced as 12. The explicit
        // type keeps it at 8 bytes.
        Add(uint64_t{array.size() * sizeof(T)});
        AddBytes(std::as_bytes(std::span(array)));
    }

    void AddBytes(std::span<const std::byte> more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
};

template <class... Values>
Blob BlobOf(const Values&... values)
{
    Blob blob;
    (blob.Add(values), ...);
    return blob;
}

/// The values, each after its number, and filled up with zeros to `width` bytes.
template <class... Values>
Blob Numbered(size_t width, const Values&... values)
{
    Blob blob;
    uint32_t number = 0;
    const auto add = [&](const auto& value)
    {
        // The number precedes the value and is not part of the width: a 4-byte value at width 12
        // takes 16 bytes in all.
        blob.Add(number++);
        const size_t start = blob.bytes.size();
        blob.Add(value);
        // Taking the larger size means that a value wider than `width` is kept whole instead of
        // being cut off.
        blob.bytes.resize(std::max(blob.bytes.size(), start + width));
    };
    (add(values), ...);
    return blob;
}

/// The number of the values, and then each after its own.
template <class... Values>
Blob Members(const Values&... values)
{
    Blob blob = BlobOf(uint32_t{sizeof...(values)});
    // Width 0 turns the padding off. AddBytes keeps the numbered values directly behind the count,
    // without a length between them.
    blob.AddBytes(Numbered(0, values...).bytes);
    return blob;
}

/// The number of the items, and a blob of what `encode` makes of each.
template <class Items, class Encode>
Blob List(const Items& items, const Encode& encode)
{
    Blob records;
    for (const auto& item : items)
        records.AddBytes(encode(item).bytes);
    // Two items of 88 bytes become the count 2, the length 176 and then the 176 bytes of both
    // records.
    return BlobOf(uint64_t{items.size()}, records);
}

Blob MakeSection(Section tag, const Blob& content)
{
    // The tag is followed directly by the content; the length of the whole section is added when
    // it enters the image.
    Blob section = BlobOf(tag);
    section.AddBytes(content.bytes);
    return section;
}

Blob Record(const Blob& fields)
{
    // Two nested levels, each a 32-bit number and a length: 64 bytes of fields become 76 inside
    // and 88 in all.
    return BlobOf(1u, BlobOf(0u, fields));
}

Blob EncodeElement(const QRX_API::Toolpath::LinearElement& element)
{
    // The orientation is split into its first three components and w, so that these parts fit the
    // 12-byte slots.
    return Record(Numbered(12, element.position, glm::vec3(element.orientation), element.orientation.w, element.code));
}

Blob EncodeLink(const Tools::ToolLink& link)
{
    return Record(Numbered(4, link.firstElement, link.toolIndex, link.turning));
}

Blob EncodeTool(const Tools::Tool& tool)
{
    const Tools::Tool::Profile& profile = tool.profile;
    // The segments follow their count without a common length, unlike in List; each record brings
    // its own.
    Blob segments = BlobOf(uint64_t{profile.segments.size()});
    for (const Tools::Tool::Segment& segment : profile.segments)
        segments.AddBytes(Record(Numbered(8, segment.end, segment.center)).bytes);
    const Blob header = Numbered(8, profile.offset, profile.length, profile.outerRadius, profile.pointCount,
                                 profile.start, tool.convex, tool.revolved, profile.extrusion, profile.revolveAxis);
    return BlobOf(Members(header, segments));
}

// Visitor for the stock's variant: it writes the shape's number and then a blob with its data.
// std::visit needs an overload for each alternative, so a new kind of stock fails to compile until
// it is added here.
struct StockEncoder
{
    Blob operator()(std::monostate) const { return BlobOf(Shape::None, Blob()); }
    Blob operator()(const CylinderStock& cylinder) const { return BlobOf(Shape::Cylinder, BlobOf(cylinder)); }
    Blob operator()(const AABB& box) const { return BlobOf(Shape::Box, BlobOf(box)); }
    Blob operator()(const OrientedBoxStock& box) const { return BlobOf(Shape::OrientedBox, BlobOf(box)); }
    Blob operator()(const PlacedMesh& mesh) const
    {
        return BlobOf(Shape::Mesh, Members(mesh.vertices, mesh.indices, mesh.neighbors, mesh.transform));
    }
};

Blob EncodeField(const StockField& field)
{
    // The words of the field carry their length, and the two grid values form a blob in which the
    // cell counts are padded to the size of the matrix.
    return Members(field.cubeWords, Numbered(sizeof(glm::mat4), field.cellCounts, field.gridToWorld));
}

/// Five tables, by the size of their values: 12 bytes, whole numbers, 8 bytes, floats and switches.
Blob EncodeValues(const EngineInputs& inputs)
{
    // Within a table, keys and values alternate without lengths, so an entry must go into the
    // table that matches the size of its value.
    const Blob numbers = BlobOf(Key::ValidTypes, inputs.types.valid, Key::CollisionTypes, inputs.types.collision,
                                Key::Rounds, inputs.refinementRounds, Key::Element, inputs.position.element);
    const Blob floats =
        BlobOf(Key::CellSize, inputs.cellSize, Key::AttributeTolerance, 0.0f, Key::Fraction, inputs.position.fraction);
    const Blob switches = BlobOf(Key::InstanceDataSwitch, false, Key::TwoShotSwitch, true, Key::UpdateRequested, true);
    // The empty blobs hold the places of the two unused tables; without them the later ones would
    // get other numbers.
    return BlobOf(Members(Blob(), numbers, Blob(), floats, switches));
}

Blob EncodeColors(const ElementColors& colors)
{
    return BlobOf(Members(colors.indexOfElement, colors.runs, colors.table, BlobOf(0u, colors.initialColorIndex)));
}
} // namespace

// Builds the image in memory. Elements, tools, stock, field and colors are dereferenced without a
// check, so these pointers must be set.
std::vector<std::byte> EncodeStep(const EngineInputs& inputs, const Arrays& model)
{
    std::vector<Blob> sections{
        MakeSection(Section::Elements, List(*inputs.elements, EncodeElement)),
        MakeSection(Section::Links, List(inputs.tools->Links(), EncodeLink)),
        MakeSection(Section::ProfileTools, List(inputs.tools->ProfileTools(), EncodeTool)),
        MakeSection(Section::OutlineTools, List(inputs.tools->OutlineTools(), EncodeTool)),
        MakeSection(Section::Intersection,
                    inputs.intersection ? BlobOf(Shape::Box, *inputs.intersection) : BlobOf(Shape::None)),
        MakeSection(Section::Stock, std::visit(StockEncoder(), inputs.stock->shape)),
    };
    // A step is described either by its model arrays or by its field: an empty `cubeWords` selects
    // the arrays, and `model` is not read otherwise.
    if (inputs.field->cubeWords.empty())
    {
        sections.push_back(
            MakeSection(Section::Model, Members(model.vertices, model.vertexData, model.indices, model.instanceData)));
        // BlobOf puts the array's length behind the tag. The same vertices and indices are also
        // part of the model section above.
        sections.push_back(BlobOf(Section::SurfaceVertices, model.vertices));
        sections.push_back(BlobOf(Section::SurfaceIndices, model.indices));
    }
    else
    {
        sections.push_back(MakeSection(Section::Field, EncodeField(*inputs.field)));
    }
    sections.push_back(MakeSection(Section::Values, EncodeValues(inputs)));
    sections.push_back(MakeSection(Section::Colors, EncodeColors(*inputs.colors)));

    Blob image = BlobOf(inputs.field->cubeWords.empty() ? kHeaderWithoutField : kHeaderWithField);
    // Adding a section as a blob puts its length in front, which lets a reader step over it.
    for (const Blob& section : sections)
        image.Add(section);
    return image.bytes;
}

void WriteStep(const std::filesystem::path& path, const EngineInputs& inputs, const Arrays& model)
{
    // Encoding comes before opening, since opening truncates the file: if encoding throws, an
    // existing file is left as it was.
    const std::vector<std::byte> image = EncodeStep(inputs, model);
    std::ofstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Failed to open the file.");
    // The flush brings errors of buffered writes into this check; otherwise they would surface in
    // the destructor, which reports nothing.
    if (!file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size())).flush())
        throw std::runtime_error("Failed to write data to the file.");
    std::cout << "Data saved to " << path << std::endl;
}
} // namespace Qrx::DebugRecorder
