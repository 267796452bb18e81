#pragma once

#include "Ostrel/host/ChangeVersion.h"
#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/machine/MachineDescription.h"
#include "Ostrel/machine/MachinePart.h"
#include "Ostrel/tools/ToolTable.h"
#include "Quarrix/Source/math/AABB.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel
{

class AxesIndicator;
class Camera;
class ModelSource;
struct GeometryRecord;

/// The machine of one view: its description, its parts, and their pose. A view always has one; without a definition
/// it is empty and only places the tool.
///
/// Used under the view lock. Members marked "render thread" do GL work; the others may run on a host thread, which is
/// why meshes that they replace wait for `DeleteRetiredMeshes`.
class Machine
{
public:
    Machine();
    ~Machine();

    // ---- Loading

    /// Replaces the description and drops the parts. `source` is the JSON text, or a folder that ends in a separator
    /// and holds "Definition.json". A definition that cannot be read leaves the machine empty and is reported to the
    /// error list.
    void LoadDefinition(const std::string& source, DefinitionLayout layout, bool sourceIsFolder, MachineUnit hostUnit);

    /// Loads "BlankDefinition.json", whose absence is no error.
    void LoadDefaultDefinition(MachineUnit hostUnit);

    /// Adds the models of "config.json" in the folder `source`, or of the text `source`, in place of those that an
    /// earlier call added. The parts must be loaded again afterwards.
    void ReadUserConfiguration(const std::string& source, bool fromFolder);

    /// Builds every part from the files in `folder`, with its user configuration. An empty `folder` means the
    /// definition's own, and does nothing when the host has already supplied the models.
    void LoadModelsFromFolder(const std::string& folder = {});

    /// Builds every part from the host's files.
    void LoadModels(std::span<const HostMachineModel> models);

    // ---- Pose. Each returns whether it posed the machine anew, and costs one comparison when nothing changed.
    // `workpieceFixed` moves the world so that the table stands still: the machine is not on display.

    /// `turningNow` draws the parts that spin with the workpiece as surfaces of revolution.
    bool SetAxisPositions(const ToolPosition& point, bool workpieceFixed, bool turningNow);
    bool SetMoveAxisValues(const MachinePosition& values, bool workpieceFixed, bool turningNow,
                           const glm::dmat3& toolFrame);
    bool SetAxisValues(const AxisValueMap& values, bool workpieceFixed);

    /// Repeats the last pose when something that it depends on has changed since.
    bool UpdatePose();
    bool IsPoseDirty() const { return m_poseDirty; }

    /// Returns whether they differ from the present ones.
    bool SetToolMountTransforms(const ToolMountTransformMap& mounts);
    void SetAxisTransformation(const glm::mat4& matrix);
    /// Returns to the orientation that the definition gives, or to the upright one of a machine whose definition was
    /// never read.
    void ResetAxisTransformation();
    /// In millimetres.
    void SetUserOrigin(const glm::vec3& origin);
    /// In degrees.
    void SetSpindleAngle(double angle);
    void ConfigureRotaryTransform(bool directionMode);

    // ---- Drawing

    /// Render thread: compiles the programs ahead of the first draw. Loading a definition makes it due again.
    void InitShaders();
    bool ShadersReady() const { return m_shadersReady; }

    /// Render thread. `dim` scales the brightness.
    void Draw(float dim, Camera& camera, bool drawSlotTools);

    /// Render thread. Shows a tripod in each revolver slot, and a dot where its assigned holder takes a tool.
    void UpdateAxisIndicators(bool show, const SlotAssignments& assignments);

    /// While it is on, `Draw` finds the point under the cursor, in table coordinates.
    void SetCursorTracking(bool tracking);
    const std::optional<glm::dvec3>& CursorPoint() const { return m_cursorPoint; }

    /// Render thread, every frame.
    void DeleteRetiredMeshes();

    /// Render thread, before its context goes: drops the parts and the indicators.
    void Shutdown();

    // ---- Revolver, spindle, tailstock and spinning parts

    /// Builds the part that shows the tools in the revolver, and gives every other tool the spindle's outline when
    /// the spindle is checked against the stock.
    void MountSlotTools(ToolTable& tools);
    bool SlotToolsPending() const { return m_slotToolsPending; }
    bool SlotToolsMounted() const { return m_slotToolsMounted; }
    /// Whether `Draw` shows the tool of that number in a revolver slot.
    bool ShowsToolInSlot(int32_t toolNumber) const;
    /// Valid until the next definition is loaded.
    std::vector<const MachineAxis*> CollectTurretAxes() const;
    bool HasSpindleStockCollisions() const;

    /// Moves the tailstock parts to the far end of `stockBox`, given relative to the workpiece origin.
    void UpdateTailstock(const Qrx::AABB& stockBox);
    bool TailstockPending() const { return m_tailstock.pending; }

    /// Whether the toolpath has moves that spin the workpiece.
    void SetSpinning(bool spinning);
    bool IsSpinning() const { return m_spinning; }
    /// Whether what rides the table is drawn as a surface of revolution in the present pose.
    bool ShowsRevolvedMeshes() const { return m_spinning && m_pose.turningNow; }

    /// Render thread, every frame. Builds the revolved meshes of the parts on a rotary table about z, when due.
    void BakeTablePartMeshes();

    // ---- The parts as host geometries

    /// Appends a record for each group that has a mesh, then one for each part that has.
    void GetGeometries(std::vector<GeometryRecord>& records) const;
    /// Appends a record for each part, with a mesh or without: what the host may look up and update by id.
    void GetPartRecords(std::vector<GeometryRecord>& records) const;
    /// Applies colour, visibility, axis, mounting and placement. False when no part has the record's id.
    bool UpdateGeometry(const GeometryRecord& record);
    /// Selects the parts with that id, and no others.
    void SelectGeometry(const std::string& id);

    // ---- Collision pairs

    void SetCollideHiddenParts(bool collide);
    void RefreshCollisionPairs();

    // ---- State

    const Kinematics& GetKinematics() const { return m_kinematics; }
    const MachineDescription& Description() const { return m_description; }
    /// Whether a machine definition is loaded: the last one that the host gave was read. Without one the machine is
    /// empty.
    bool HasDefinition() const { return m_hasDefinition; }
    /// Whether the host has given a machine, read or not; the empty machine of a new view has not been given. A
    /// session keeps what was given, so that a definition that failed to load can be looked at.
    bool WasGiven() const { return m_wasGiven; }
    const RevolverMounts& GetRevolverMounts() const { return m_description.revolver.mounts; }
    /// Part i belongs to model entry i; empty until the models are loaded.
    const std::vector<MachinePart>& Parts() const { return m_parts; }

    /// Changes whenever what GetGeometries and GetPartRecords give does.
    uint64_t RecordsVersion() const { return m_recordsVersion.Value(); }
    bool HasParts() const { return !m_parts.empty(); }
    std::vector<AxisRange> ListAxes() const { return m_kinematics.ListAxes(); }

    /// From machine coordinates to the scene.
    const glm::mat4& ModelMatrix() const { return m_modelMatrix; }
    /// The direction in which the camera's isometric view looks, in the scene.
    const glm::vec3& IsometricDirection() const { return m_isometricDirection; }
    /// Around the shown parts, in the scene; empty without any.
    Qrx::AABB GetBounds() const;

    /// Whether the picture has changed since the last call.
    bool TakeChanged() { return std::exchange(m_changed, false); }

private:
    struct PoseInput
    {
        std::optional<ToolPosition> point; ///< Empty when the axis values were given directly.
        glm::dmat3 toolFrame{1.0};
        bool workpieceFixed = false;
        bool turningNow = false;

        bool operator==(const PoseInput&) const = default;
    };

    struct SlotIndicator
    {
        std::unique_ptr<AxesIndicator> indicator;
        glm::mat4 placement; ///< On the turret.
    };

    struct Tailstock
    {
        glm::dvec3 direction{0.0, 0.0, 1.0};
        std::optional<glm::vec3> lastOffset; ///< Empty: the next update moves the parts, whatever the stock.
        bool placedByHost = false;           ///< The next update leaves the parts where they are.
        bool pending = false;
    };

    /// How many models the definition itself gives; the rest come from the user configuration.
    struct DefinedModels
    {
        size_t entries = 0;
        std::vector<size_t> byHolder;
    };

    void Load(MachineDescription source, bool reportFailure);
    void ApplyOrientation(MachineOrientation orientation);
    void BuildParts(const ModelSource& source);
    void RetireParts();
    void RetireMeshes(MachinePart& part);

    bool FinishPose();
    void UpdatePartTransforms();
    void Invalidate() { m_poseDirty = m_changed = true; }

    void UpdateCursorPoint(Camera& camera);
    bool HasSlot(int32_t number) const;
    void MountRevolverTools(ToolTable& tools, const MachineAxis& turret);
    void MountSpindleProfiles(ToolTable& tools);

    bool PartsMatchModels() const { return m_parts.size() == m_description.models.size(); }
    std::optional<size_t> FindPart(const std::string& id) const;
    GeometryRecord MakeGeometryRecord(size_t index) const;
    void UpdatePlacement(size_t index, const GeometryRecord& record);
    /// Where the origin point of a part's model lies, from the workpiece origin, in the model's unit.
    glm::vec3 PositionOf(size_t index) const;
    /// Puts that point at `target`, in millimetres. Returns whether the part moved.
    bool MovePart(size_t index, const glm::vec3& target);
    /// Makes the next tailstock update move the parts, whatever the stock.
    void ReleaseTailstock();

    MachineDescription m_description;
    bool m_hasDefinition = false;
    bool m_wasGiven = false;
    DefinedModels m_definedModels;
    Kinematics m_kinematics;
    std::vector<MachinePart> m_parts;
    ChangeVersion m_recordsVersion;
    std::vector<std::unique_ptr<Mesh>> m_retiredMeshes;
    std::vector<SlotIndicator> m_slotIndicators;
    std::vector<glm::vec2> m_spindleOutline; ///< (radius, height); found once for each set of parts.
    Tailstock m_tailstock;

    /// The orientation of the definitions read, and what resetting the host's turn of the axes returns to; none before
    /// the first, when the machine stands as it was made.
    std::optional<glm::mat4> m_orientation;
    glm::mat4 m_modelMatrix{1.0f};
    glm::vec3 m_isometricDirection{-1.0f};
    PoseInput m_pose;
    bool m_posedFromAxisValues = true; ///< Which kind of pose `UpdatePose` repeats.
    std::optional<glm::dvec3> m_cursorPoint;

    bool m_poseDirty = true;
    bool m_changed = true;
    bool m_shadersReady = false;
    bool m_modelsLoaded = false;
    bool m_slotToolsPending = false;
    bool m_slotToolsMounted = false;
    bool m_spinning = false;
    bool m_revolvedMeshesPending = false;
    bool m_collideHiddenParts = false;
    bool m_cursorTracking = false;
};

} // namespace Ostrel
