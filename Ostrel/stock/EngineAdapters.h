#pragma once

#include "Quarrix/Source/engine/QRX_API.h"

namespace Ostrel
{
class GPUTool;
struct GPUModel;

/// The cutter of a GPU tool as the engine takes it.
QRX_API::ToolProfileRecord MakeToolProfileRecord(const GPUTool& tool);

/// The model's arrays as the engine takes them; the neighbours are left out unless there is one for every index.
QRX_API::MeshView MakeMeshView(const GPUModel& model);

/// Makes the model the engine's initial stock.
void SetEngineMeshStock(QRX_API::EngineHandle handle, const GPUModel& model, const glm::mat4& transform);
} // namespace Ostrel
