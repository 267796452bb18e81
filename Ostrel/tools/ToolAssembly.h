#pragma once

#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/tools/ToolCollisionGeometry.h"
#include "Ostrel/tools/ToolRecord.h"

#include <memory>
#include <optional>
#include <vector>

namespace Ostrel
{

class Camera;
class ToolOutlines;
class ToolPointRenderer;

/// One tool with everything derived from it for display and for collision checks.
///
/// Any thread may build one. Its GL objects appear when it is first drawn; from then on it must be destroyed on the
/// render thread.
class ToolAssembly
{
public:
    /// The vertices of one of the two meshes.
    struct VertexGroup
    {
        std::vector<DisplayVertex> vertices;
        bool fromHostMeshes = false; ///< False: built from the profiles.
    };

    /// The stand-in for a tool that the table does not know: only its point and axis are drawn.
    ToolAssembly();
    ToolAssembly(const ToolTableEntry& entry, const ToolMeshSource* meshSource, const HostMatrix3& defaultOrientation,
                 double precision);
    ToolAssembly(ToolRecord record, double precision);
    ~ToolAssembly();

    /// Of the record, only the extra section ever changes: under the view's lock and the table's.
    const ToolRecord& Record() const { return m_record; }
    double Precision() const { return m_precision; }
    /// Set in the stand-in for an unknown tool, which shows only its point and axis.
    bool MeshesHidden() const { return m_meshesHidden; }

    const VertexGroup& HolderGroup() const { return m_holderGroup; }
    const VertexGroup& ToolGroup() const { return m_toolGroup; }

    /// The holder's vertices, then the tool's.
    std::vector<DisplayVertex> GetDisplayVertices() const;

    /// The tool's mount in the tool frame; to be read under the tool table's lock.
    const std::vector<DisplayVertex>& MeshSourceVertices() const { return m_meshSourceVertices; }

    const ToolCollisionGeometry& CollisionGeometry() const { return m_collisionGeometry; }
    const IndexedMesh& WholeToolMesh() const { return m_wholeToolMesh; }

    /// The row that the host gets back: no id, no sections, no mesh index, the gauge point in the host's frame.
    ToolTableEntry GetToolTableEntry() const;

    /// The placement that the tool was mounted with, without its file; none for a tool that sits straight.
    std::optional<HostToolMesh> GetMountEntry() const;

    // For the tool table, under its exclusive lock.
    void SetToolNumber(uint32_t number) { m_record.toolNumber = number; }
    void SetExtraSection(ToolSection section);
    void PlaceMeshSourceVertices(const ToolMeshSource* source);

    // For the render thread.
    const Mesh& HolderMesh() const { return m_holderMesh; }
    const Mesh& ToolMesh() const { return m_toolMesh; }

    /// Places tool, holder, point and outlines in the scene.
    void SetPose(const glm::mat4& model);

    /// Draws the tool and, if shown, its holder; nothing when the meshes are hidden.
    void DrawToolMeshes(const Camera& camera, bool holderShown);

    /// Draws the tool point on top of the scene and, when no tool is to be seen, a short line along its axis.
    void DrawToolPoint(const Camera& camera, bool toolShown);

    /// Draws the outlines of the parts as the GPU cuts and checks with them, building them on first use.
    void BuildGpuTools(const Camera& camera);

private:
    void TakePartMeshes(const ToolTableEntry& entry);
    void AlignGaugePointWithHolderFace();
    void BuildDisplayMeshes();
    ToolPointRenderer& Renderer();

    ToolRecord m_record;
    double m_precision = 0.0;
    bool m_meshesHidden = false;
    bool m_allPartsHaveMeshes = false;

    VertexGroup m_holderGroup;
    VertexGroup m_toolGroup;
    std::vector<DisplayVertex> m_meshSourceVertices;
    Mesh m_holderMesh;
    Mesh m_toolMesh;

    ToolCollisionGeometry m_collisionGeometry;
    IndexedMesh m_wholeToolMesh;

    std::unique_ptr<ToolPointRenderer> m_renderer;
    std::unique_ptr<ToolOutlines> m_outlines;
    bool m_outlinesStale = true;
};

} // namespace Ostrel
