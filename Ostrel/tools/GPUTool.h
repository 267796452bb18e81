#pragma once

#include "Ostrel/host/AABB.h"
#include "Ostrel/tools/ToolSection.h"
#include "Quarrix/Source/gl/KernelLimits.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Qrx
{
class UBO;
}

namespace Ostrel
{

class ToolShaderSet;
struct PassBuffers;
struct PassUniforms;
struct ExtraElement;
struct ToolRecord;

/// Which part of its tool a `GPUTool` stands for.
enum class PartIndex : std::uint32_t
{
    Cutter = 0,
    Shaft = 1,
    Shoulder = 2,
    Holder = 3,
    Spindle = 4, ///< The tool record's extra section.
};

/// The passes in which a non-cutting part is tested against the stock, in order.
enum class ProximityMode : std::uint32_t
{
    Prefilter = 0, ///< Notes the elements on which the part comes near material; the others test only those.
    VariantA = 1,  ///< Contacts and ranges of a holder that is grown along its axis.
    Contact = 2,   ///< Contacts of the part; a holder is grown across its axis.
    Range = 3,     ///< Where on their moves those contacts begin and end.
};

/// One part of one tool as the kernels see it: its kind, a few dimensions and its profile as uniform blocks.
/// It is built on any thread. Its first `PrepareShader` creates GL objects, and from then on it must be destroyed
/// on that thread.
class GPUTool
{
public:
    /// Runs from the end of the entry before it to `end`, straight or the shorter way about `centre`.
    struct ProfileEntry
    {
        static constexpr float kNoCentre = -2'000'000.0f;

        glm::vec2 end{0.0f};
        glm::vec2 centre{0.0f};

        bool IsArc() const { return centre.y > kNoCentre / 2; }
    };

    /// GLSL twin: ToolProfile.glsl.
    struct ToolDataUBO
    {
        static constexpr std::uint32_t kCapacity = Qrx::KernelLimits::kProfileCapacity;

        std::uint32_t sideCount = 0;  ///< The entries taken from the section.
        std::uint32_t pointCount = 0; ///< With those that mirror an open revolved profile into a closed outline.
        glm::vec2 start{0.0f};
        std::array<ProfileEntry, kCapacity> entries{};
    };

    /// The rising side of a part's convex hull.
    struct ConvexToolDataUBO
    {
        static constexpr std::uint32_t kCapacity = 16;

        std::uint32_t pointCount = 0;
        std::uint32_t reserved = 0;
        glm::vec2 start{0.0f};
        std::array<ProfileEntry, kCapacity> entries{};
    };

    GPUTool();
    GPUTool(GPUTool&&) noexcept;
    GPUTool& operator=(GPUTool&&) noexcept;
    ~GPUTool();

    /// With `forceProfile`, flat and ball end mills get profile blocks like any other cutter.
    void SetFromToolRecord(const ToolRecord& record, ToolPart part, bool forceProfile = false);

    /// An empty section leaves the tool invalid. So do, with an entry in the error list, a section that is revolved
    /// about an axis off the origin, one that collapses and one with more segments than a profile block holds.
    void SetFromToolSection(ToolSection section, ShapeParameters shape, PartIndex part, bool forceProfile = false);

    /// Packs a profile as it is. With `mirror` it loses its level bottom and top and is closed by its mirror image
    /// across `axis`; without, its last point is moved onto its first. One that does not fit gives an empty block.
    static ToolDataUBO MakeToolDataUBO(const ToolSection& section, bool mirror, glm::vec2 axis);

    /// Packs the rising side of a hull. One with too many corners is replaced by a coarser one that encloses it.
    static ConvexToolDataUBO MakeConvexToolDataUBO(const ToolSection& hull, glm::vec2 axis);

    /// The box of a profile, in x and y.
    static AABB GetProfileBounds(const ToolDataUBO& profile);

    /// Flat, ball and bull-nose cutters are milled by their parameters; their profile serves turning and the engine.
    bool IsStandardShape() const;

    /// A closed revolved profile is one side of the solid's section through its axis; the other side is its mirror
    /// image, which a turning pass sweeps as well.
    bool TurnsMirrorImage() const;

    /// The box, in the profile plane, of the section that a turning pass sweeps: the profile's, with its mirror image.
    std::pair<glm::vec2, glm::vec2> TurningBounds() const;

    /// The main profile as a line list of (x, 0, y) vertices.
    std::vector<float> GetProfileLines() const;

    /// The axis in the profile plane that the milling kernels revolve the cutter about: the section's own for a cutter
    /// with a profile, the tool's axis (0, 1) for every other part.
    glm::vec2 RevolveAxis() const;

    /// The cylinder about `RevolveAxis` that holds the part: heights along it from the tip, and its radius.
    struct Extent
    {
        float lowest = 0.0f;
        float highest = 0.0f;
        float radius = 0.0f;
    };
    Extent RevolvedExtent() const;

    /// Selects the kernel of a pass and sets its uniforms and buffers. A tool that has no part in the pass stays
    /// unprepared, and the dispatches then do nothing. Only a cutter turns: other parts are tested as in milling.
    void PrepareShader(ToolShaderSet& shaders, const PassBuffers& buffers, const PassUniforms& pass,
                       std::uint32_t colorIndex, bool turning, ProximityMode mode);

    /// Runs the prepared kernel over the work units [firstUnit, endUnit), and then over a partly done element.
    void DispatchCut(ToolShaderSet& shaders, std::uint32_t firstUnit, std::uint32_t endUnit,
                     const ExtraElement* extra = nullptr) const;

    /// The same for the lines across the spindle axis; those along it are cut for [firstElement, endElement).
    void DispatchTurning(ToolShaderSet& shaders, std::uint32_t firstUnit, std::uint32_t endUnit,
                         std::uint32_t firstElement, std::uint32_t endElement,
                         const ExtraElement* extra = nullptr) const;

    // Lengths are in the profile plane: x away from the tool axis, y along it.
    PartIndex partIndex = PartIndex::Cutter;
    ToolKind kind = ToolKind::Flat;
    SectionKind sectionKind = SectionKind::Extruded;
    float offset = 0.0f;     ///< The lowest y.
    float length = 0.0f;     ///< The highest y.
    float baseRadius = 0.0f; ///< Of a bull-nose's flat bottom.
    float radius = 0.0f;     ///< Of a flat cutter, of the ball, or of a bull-nose's corner.
    float widestRadius = 0.0f;
    glm::vec2 profileMin{0.0f}; ///< The box of all profile blocks.
    glm::vec2 profileMax{0.0f};
    glm::vec2 axis{0.0f};
    glm::vec2 extrusion{0.0f}; ///< The lower and upper height of an extruded section along the tool frame's y.
    bool valid = false;
    ToolDataUBO profile; ///< For flat, ball and bull-nose cutters the outline that their parameters describe.
    ConvexToolDataUBO hull;
    bool hasVariants = false; ///< A revolved holder is tested with a clearance along and across its axis.
    ToolDataUBO variantA;
    ToolDataUBO variantB;

private:
    void BuildProfile(ToolSection section);
    bool TakesPartIn(bool turning, ProximityMode mode) const;
    void PrepareCollision(ToolShaderSet& shaders, const PassUniforms& pass, ProximityMode mode);

    bool m_prepared = false;
    std::uint32_t m_lineParts = 1;  ///< The dispatches that share each line of a cut.
    std::uint32_t m_lineShares = 1; ///< The shares of each line, one set of dispatches each.
    std::uint32_t m_movePieces = 1; ///< The pieces of each move, one set of dispatches each.
    std::unique_ptr<Qrx::UBO> m_profileBuffer;
    std::unique_ptr<Qrx::UBO> m_variantBuffer;
    std::unique_ptr<Qrx::UBO> m_hullBuffer;
    std::unique_ptr<Qrx::UBO> m_profileHeightsBuffer; ///< The heights that window the profile's walk.
};

static_assert(sizeof(GPUTool::ToolDataUBO) == 16 + 16 * GPUTool::ToolDataUBO::kCapacity &&
              sizeof(GPUTool::ConvexToolDataUBO) == 272);

} // namespace Ostrel
