#pragma once

#include "Quarrix/Source/compare/LucidraView.h"
#include "Quarrix/Source/compare/TargetPart.h"
#include "Quarrix/Source/compute/DebugDrawing.h"
#include "Quarrix/Source/engine/EngineInputs.h"
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"
#include "Quarrix/Source/refine/StockSurface.h"
#include "Quarrix/Source/turning/TurningStep.h"

#include <utility>

namespace Qrx
{
/// The work of an engine, and all that it keeps on the GPU between jobs. It knows nothing of threads: it lives on the
/// worker and is given a snapshot of the inputs with every call.
class EnginePipelines
{
public:
    using Model = QRX_API::StockModel::Arrays;

    /// Turns the field into a surface, ready for the next step.
    void ExtractField(const EngineInputs& inputs);

    /// The stock model of the inputs. Nothing when the field has no surface, or when `keepGoing` said to stop.
    std::optional<Model> Step(const EngineInputs& inputs, const std::function<void(int)>& progress,
                              const std::function<bool()>& keepGoing);

    /// Those that the last step left to be drawn.
    std::vector<DebugLine> TakeDebugLines() { return std::exchange(m_debugLines, {}); }

    /// The Lucidra maps of a model that `Step` made from the same cut.
    QRX_API::LucidraMaps CompareStep(const EngineInputs& inputs, const Model& model, const LucidraViewRecord& view);

private:
    void PrepareInputs(const EngineInputs& inputs);
    Model TurningStep(const EngineInputs& inputs);
    /// With the comparison on, the fourth component of every vertex becomes its deviation from the part.
    bool WriteDeviations(const EngineInputs& inputs, Model& model, const std::function<bool()>& keepGoing);

    EnhanceVerticesFromToolsweep m_enhancement;
    TurningState m_turning;
    std::optional<EngineInputs> m_prepared; ///< What those two hold.
    TargetPart m_target;

    /// A step uses the surface up, which frees its memory; a further step on the same field extracts it again.
    StockSurface m_surface;
    /// Which field the surface is of; the inputs keep the field itself.
    std::weak_ptr<const StockField> m_fieldOfSurface;

    std::vector<DebugLine> m_debugLines;
};
} // namespace Qrx
