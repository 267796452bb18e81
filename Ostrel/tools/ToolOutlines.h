#pragma once

#include "Ostrel/camera/BoxRenderer.h"

namespace Ostrel
{

struct ToolRecord;

/// The profiles of a tool as the GPU cuts and checks with them, drawn as lines to compare with its meshes.
class ToolOutlines
{
public:
    explicit ToolOutlines(const ToolRecord& record);

    void Draw(const glm::mat4& model, const Camera& camera);

private:
    BoxRenderer m_cutter;
    BoxRenderer m_otherParts;
};

} // namespace Ostrel
