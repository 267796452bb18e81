/*
 * Maps integer handles to engines and forwards each call to the engine behind its handle. A call
 * looks the engine up under the table's lock, then works on it with that lock released, holding a
 * shared pointer meanwhile. Most setters build a new value and store it through `Edit`; the large
 * parts are replaced by new objects, not changed in place, so snapshots taken earlier stay as they
 * were. An unknown handle makes a call return false, null or `Failed`, while destroying one does
 * nothing.
 */
#include "Quarrix/Source/engine/QRX_API.h"

#include "Quarrix/Source/engine/Quarrix.h"

#include <array>

namespace QRX_API
{
namespace
{
using Qrx::EngineInputs;
using Qrx::Quarrix;

/// A call keeps its engine alive, so destroying a handle that another thread still uses is harmless.
class EngineTable
{
public:
    // Tries every slot once, beginning at `m_searchStart` and wrapping round: from 1022 the order
    // is 1022, 1023, 0, 1 and so on. Returns `kNoEngine` when all are taken.
    EngineHandle Create()
    {
        const std::lock_guard lock(m_mutex);
        for (EngineHandle i = 0; i < kSlots; ++i)
        {
            const EngineHandle handle = (m_searchStart + i) % kSlots;
            if (m_engines[handle])
                continue;
            // If the constructor throws, the slot stays empty and the search start unchanged.
            m_engines[handle] = std::make_shared<Quarrix>();
            m_searchStart = (handle + 1) % kSlots;
            return handle;
        }
        return kNoEngine;
    }

    // The pointer is copied under the lock, so a `Remove` on another thread cannot destroy the
    // engine between the lookup and its use.
    std::shared_ptr<Quarrix> Find(EngineHandle handle)
    {
        const std::lock_guard lock(m_mutex);
        return IsSlot(handle) ? m_engines[handle] : nullptr;
    }

    // Hands the table's share to the caller, so that stopping and destroying the engine happen
    // outside the lock and do not hold up calls to other engines.
    std::shared_ptr<Quarrix> Remove(EngineHandle handle)
    {
        const std::lock_guard lock(m_mutex);
        if (!IsSlot(handle) || !m_engines[handle])
            return nullptr;
        // The next search begins here, so the freed handle is the first to be given out again.
        m_searchStart = handle;
        // Moving from a shared pointer leaves it null, which is what marks the slot as free.
        return std::move(m_engines[handle]);
    }

private:
    static constexpr EngineHandle kSlots = 1024;
    static bool IsSlot(EngineHandle handle) { return handle >= 0 && handle < kSlots; }

    std::mutex m_mutex;
    std::array<std::shared_ptr<Quarrix>, kSlots> m_engines;
    EngineHandle m_searchStart = 0;
};

/// Never destroyed: a host that exits with a view open leaves threads that still use it.
EngineTable& Engines()
{
    static EngineTable& table = *new EngineTable;
    return table;
}

// The result tells only whether the engine exists, not whether `use` achieved anything.
bool WithEngine(EngineHandle handle, const std::function<void(Quarrix&)>& use)
{
    const auto engine = Engines().Find(handle);
    if (engine)
        use(*engine);
    return engine != nullptr;
}

bool Edit(EngineHandle handle, const std::function<void(EngineInputs&)>& edit)
{
    return WithEngine(handle, [&](Quarrix& engine) { engine.EditInputs(edit); });
}

/// The value is made before the engine is locked.
template <class Member, class Value>
bool Set(EngineHandle handle, Member EngineInputs::*member, Value value)
{
    // The value is moved out, so this edit is good for a single run.
    return Edit(handle, [&](EngineInputs& inputs) { inputs.*member = std::move(value); });
}

/// Replaces a shared part by a changed copy.
template <class Part, class Change>
void Revise(std::shared_ptr<const Part>& part, const Change& change)
{
    // The copy is what makes the change visible, since a new pointer marks a changed part. Callers
    // do this inside `Edit`, so that they start from the part the engine holds at that moment.
    auto copy = std::make_shared<Part>(*part);
    change(*copy);
    part = std::move(copy);
}

bool SetInitialStock(EngineHandle handle, Qrx::InitialStock stock)
{
    // Building the `EngineStock` may derive a profile from a whole mesh, and that is done here on
    // the calling thread. Each call makes a new object, so setting the same stock again counts as
    // a change.
    return Set(handle, &EngineInputs::stock, std::make_shared<Qrx::EngineStock>(std::move(stock)));
}
} // namespace

EngineHandle CreateEngine()
{
    return Engines().Create();
}

void DestroyEngine(EngineHandle handle)
{
    // Stopped explicitly because other calls may still share the engine; it is destroyed when the
    // last of them lets go.
    if (const auto engine = Engines().Remove(handle))
        engine->Stop();
}

bool IsValid(EngineHandle handle)
{
    return Engines().Find(handle) != nullptr;
}

bool SetBoxStock(EngineHandle handle, const glm::vec3& min, const glm::vec3& max, const glm::mat4& transform)
{
    return SetInitialStock(handle, Qrx::ClassifyBox({min, max}, transform));
}

bool SetCylinderStock(EngineHandle handle, const glm::vec3& start, const glm::vec3& end, float radius,
                      float innerRadius)
{
    return SetInitialStock(handle, Qrx::CylinderStock{start, end, radius, innerRadius});
}

bool SetMeshStock(EngineHandle handle, const MeshView& mesh, const glm::mat4& transform)
{
    return SetInitialStock(handle, Qrx::PlacedMesh(mesh, transform));
}

bool ClearInitialStock(EngineHandle handle)
{
    return SetInitialStock(handle, {});
}

bool SetStockIntersection(EngineHandle handle, const glm::vec3& min, const glm::vec3& max)
{
    return Set(handle, &EngineInputs::intersection, Qrx::AABB{min, max});
}

bool ClearStockIntersection(EngineHandle handle)
{
    return Set(handle, &EngineInputs::intersection, std::nullopt);
}

bool SetCellSize(EngineHandle handle, float cellSize)
{
    return Set(handle, &EngineInputs::cellSize, cellSize);
}

bool SetTools(EngineHandle handle, std::span<const ToolProfileRecord> tools)
{
    // Tools and links live in one `ToolState`, so each of the two setters revises a copy and
    // leaves the other's data in place.
    return Edit(handle, [&](EngineInputs& inputs)
                { Revise(inputs.tools, [&](Qrx::ToolState& state) { state.SetTools(tools); }); });
}

bool SetToolLinks(EngineHandle handle, std::span<const Qrx::Tools::ToolLink> links)
{
    return Edit(handle, [&](EngineInputs& inputs)
                { Revise(inputs.tools, [&](Qrx::ToolState& state) { state.SetLinks(links); }); });
}

bool SetToolpathElements(EngineHandle handle, std::span<const Toolpath::LinearElement> elements)
{
    return Set(handle, &EngineInputs::elements,
               std::make_shared<EngineInputs::Elements>(elements.begin(), elements.end()));
}

bool SetToolpathPosition(EngineHandle handle, uint32_t element, float fraction)
{
    return Set(handle, &EngineInputs::position, Qrx::ToolpathPosition{element, fraction});
}

bool SetElementColors(EngineHandle handle, std::span<const ElementColorRun> runs, std::span<const glm::vec4> colors,
                      uint32_t initialColorIndex)
{
    // Runs, table and initial index change in one edit, so no snapshot pairs the indices of one
    // call with the colours of another.
    const auto change = [&](Qrx::ElementColors& elementColors)
    {
        elementColors.SetRuns(runs);
        elementColors.table.assign(colors.begin(), colors.end());
        elementColors.initialColorIndex = initialColorIndex;
    };
    return Edit(handle, [&](EngineInputs& inputs) { Revise(inputs.colors, change); });
}

bool SetParameter(EngineHandle handle, uint32_t index, int32_t value)
{
    // Keeps the bits of a mask that arrives as a negative number: -1 becomes 0xFFFFFFFF, with all
    // types selected.
    const auto word = static_cast<uint32_t>(value);
    return Edit(handle,
                [&](EngineInputs& inputs)
                {
                    // An index not listed here changes nothing, and the call still returns true if
                    // the engine exists.
                    switch (index)
                    {
                    case kLucidraMode: inputs.lucidraMode = value > 0; break;
                    case kRefinementRounds: inputs.refinementRounds = word; break;
                    case kValidElementTypes: inputs.types.valid = word; break;
                    case kCollisionElementTypes: inputs.types.collision = word; break;
                    }
                });
}

bool GetParameter(EngineHandle handle, uint32_t index, uint32_t* value)
{
    return WithEngine(handle,
                      [&](const Quarrix& engine)
                      {
                          const EngineInputs inputs = engine.Inputs();
                          // `index` picks straight from this array, so its order must agree with
                          // the parameter constants. The mode reads back as 0 or 1: after setting
                          // 7 it is 1.
                          const std::array<uint32_t, 4> parameters{inputs.lucidraMode, inputs.refinementRounds,
                                                                   inputs.types.valid, inputs.types.collision};
                          // With a null `value` or an index of 4 or more nothing is written,
                          // though the result is still true for an existing engine.
                          if (value && index < parameters.size())
                              *value = parameters[index];
                      });
}

bool IsTurningMode(EngineHandle handle)
{
    const auto engine = Engines().Find(handle);
    return engine && engine->Inputs().IsTurning();
}

bool SetStockField(EngineHandle handle, std::span<const uint32_t> cubeWords, const glm::uvec3& cellCounts,
                   const glm::mat4& gridToWorld)
{
    // The words are copied, so the caller may release its buffer once the call returns.
    Qrx::StockField field{{cubeWords.begin(), cubeWords.end()}, cellCounts, gridToWorld};
    return Set(handle, &EngineInputs::field, std::make_shared<Qrx::StockField>(std::move(field)));
}

UpdateOutcome UpdateStockModel(EngineHandle handle, const std::function<void(int)>& progress,
                               const std::atomic<bool>* abort)
{
    // Held for the whole update, which may be long, so the engine outlives a `DestroyEngine` from
    // another thread.
    const auto engine = Engines().Find(handle);
    return engine ? engine->UpdateStockModel(progress, abort) : UpdateOutcome::Failed;
}

bool CancelStockModelUpdate(EngineHandle handle)
{
    return WithEngine(handle, &Quarrix::CancelStockModelUpdate);
}

std::shared_ptr<const StockModel::Arrays> GetStockModel(EngineHandle handle)
{
    const auto engine = Engines().Find(handle);
    // The caller shares ownership, so the arrays stay valid after a newer model is published or
    // the engine is gone.
    return engine ? engine->StockModel() : nullptr;
}

bool SetPartModel(EngineHandle handle, const MeshView& mesh, const glm::mat4& transform)
{
    return Set(handle, &EngineInputs::part, std::make_shared<Qrx::PlacedMesh>(mesh, transform));
}

bool SetCompareSettings(EngineHandle handle, const CompareSettings& settings)
{
    return WithEngine(handle, [&](Quarrix& engine) { engine.SetCompareSettings(settings); });
}

bool SetModelTransform(EngineHandle handle, const glm::mat4& transform)
{
    return Set(handle, &EngineInputs::modelTransform, transform);
}

bool RenderView(EngineHandle handle, const CameraView& camera)
{
    const auto engine = Engines().Find(handle);
    return engine && engine->RenderView(camera);
}

bool SetLucidraView(EngineHandle handle, const CameraView& camera)
{
    return WithEngine(handle, [&](Quarrix& engine) { engine.SetLucidraView(camera); });
}

bool RunLucidraCompare(EngineHandle handle)
{
    return WithEngine(handle, &Quarrix::RunLucidraCompare);
}

bool CancelLucidraCompare(EngineHandle handle)
{
    return WithEngine(handle, &Quarrix::CancelLucidraCompare);
}

bool AcknowledgeResults(EngineHandle handle)
{
    const auto engine = Engines().Find(handle);
    return engine && engine->AcknowledgeResults();
}

bool GetLucidraCompareValue(EngineHandle handle, uint32_t x, uint32_t y, float* value)
{
    const auto engine = Engines().Find(handle);
    // A null `value` gives false without asking the engine. Whenever the result is false, `*value`
    // keeps what it held.
    const std::optional<float> deviation = engine && value ? engine->LucidraCompareValue(x, y) : std::nullopt;
    if (deviation)
        *value = *deviation;
    return deviation.has_value();
}

std::shared_ptr<const LucidraMaps> GetLucidraMaps(EngineHandle handle)
{
    const auto engine = Engines().Find(handle);
    return engine ? engine->RequestedMaps() : nullptr;
}
} // namespace QRX_API
