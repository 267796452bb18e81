#pragma once

#include "Ostrel/stock/ElementResults.h"
#include "Ostrel/stock/cut/GPUBuffers.h"
#include "Ostrel/stock/cut/ToolpathPosition.h"
#include "Ostrel/toolpath/GPUToolpath.h"
#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/kernels/ToolShaders.h"
#include "Quarrix/Source/enhance/ToolProfileRecord.h"

#include <chrono>
#include <stop_token>

namespace Ostrel
{

struct TADF;
struct ToolRecord;

/// What a cut needs of its stock record.
struct CutContext
{
    const TADF& field;
    PassUniforms pass;
    bool colorByTool = false;
    bool colorByOperation = false;
    bool includeParts = false; ///< The non-cutting parts are tested behind the cutter.
    std::stop_token stop;      ///< Ends the cut at its next batch, as its deadline does.
};

/// The first part of the move from `from` to `to`. With `interpolateAxis` its orientations are tool axes, the last
/// of them where the fraction ends; without, they are those of the whole move.
ExtraElement InterpolateElement(const QRX_API::Toolpath::LinearElement& from,
                                const QRX_API::Toolpath::LinearElement& to, float fraction, bool interpolateAxis);

/// A toolpath with its tools, as work for the tool kernels, and how far that work is done. Render thread only, but
/// for the functions that say "no GL".
class ToolpathCut
{
public:
    using Clock = std::chrono::steady_clock;
    using ToolLink = Qrx::Tools::ToolLink;

    // New tools or elements are not cut until links and tracks have followed.

    void SetTools(const std::vector<ToolRecord>& tools, bool allParts);
    void SetCutter(GPUTool cutter);
    /// The cutter of `SetCutter` goes; nothing is cut until another is set.
    GPUTool TakeCutter();
    void SetToolpath(std::shared_ptr<const Toolpath::GPUToolpath> toolpath);

    /// No GL. False, and nothing changes, unless there is a tool index and a turning bit for each element.
    bool SetToolLinks(const std::vector<std::uint16_t>& toolIndices, const std::vector<bool>& turningBits,
                      std::vector<std::uint8_t> colorSlots);

    /// No GL. Estimates the work of every tool part on every element for the grid of the pass.
    void RebuildTracks(const PassUniforms& pass);

    void SetOperationBoundaries(std::vector<std::uint32_t> boundaries) { m_operationEnds = std::move(boundaries); }

    bool AreLinksValid() const { return !m_links.empty(); }
    std::span<const QRX_API::Toolpath::LinearElement> Elements() const;
    std::uint32_t ElementCount() const { return static_cast<std::uint32_t>(Elements().size()); }
    const std::vector<GPUTool>& Cutters() const { return m_tools[kCutterTrack]; }
    const std::vector<ToolLink>& Links() const { return m_links; }
    const std::vector<std::uint8_t>& ColorSlots() const { return m_colorSlots; }
    const std::vector<std::uint32_t>& OperationBoundaries() const { return m_operationEnds; }

    /// Whether the stock may differ between two positions, or the non-cutting parts may meet it on the way.
    bool HasWorkBetween(ToolpathPosition a, ToolpathPosition b, bool includeParts) const;

    ToolpathPosition Position() const { return m_position; }

    /// No GL. Takes the toolpath for done up to there.
    void SkipTo(ToolpathPosition position) { m_position = position; }

    /// Goes back to the start, for a field that holds the initial stock, and forgets the results.
    void Restart();

    /// Cuts on towards the target, until it is there (true) or finds that the deadline has passed. Work that ran out
    /// of the kernels' loop budget is cut again, split finer, before either; a tool whose work no split brings within
    /// it is refused with an error and left invalid, and `TakeRefusal` then says that the stock must be cut anew.
    bool CutBatches(const CutContext& context, ToolpathPosition target, Clock::time_point deadline);

    /// Whether a tool was refused since the last call.
    bool TakeRefusal() { return std::exchange(m_refused, false); }

    /// What the cut has found so far. Reads the results back; changes nothing.
    CutElementLists ReadCutElementLists() const;
    PartContacts ReadPartContacts() const;

private:
    /// A run of whole elements that one tool cuts in one colour, and perhaps a part of the element after it.
    struct CutBatch
    {
        ToolLink link;
        std::uint32_t firstElement = 0;
        ToolpathPosition end;
        std::uint32_t colorIndex = 0;
    };

    ElementTrack BuildTrack(Track track, const PassUniforms& pass) const;
    void RebuildTypeChanges();
    void UploadTracks();
    std::vector<ToolLink>::const_iterator LinkAfter(std::uint32_t element) const;

    CutBatch PlanBatch(const CutContext& context, ToolpathPosition target) const;
    std::uint32_t EndOfTypeRun(const PassUniforms& pass, std::uint32_t first) const;
    std::uint32_t EndOfBudget(const CutContext& context, const ToolLink& link, std::uint32_t first) const;
    std::uint32_t EndOfLead(const ToolLink& link, std::uint32_t first) const;
    std::uint32_t FirstTestedElement(std::uint32_t first) const;
    std::uint32_t ColorOf(const CutContext& context, const ToolLink& link, std::uint32_t first) const;

    /// Returns the weight of the work.
    std::uint64_t DispatchBatch(const CutContext& context, const CutBatch& batch, Track track, ProximityMode mode,
                                std::uint32_t split);
    /// The cutter's pass and then, when they are tested, the passes of the other parts.
    std::uint64_t DispatchBatchPasses(const CutContext& context, const CutBatch& batch, std::uint32_t split);
    /// Reads the loop budget's flags of the batches dispatched since the last check, and cuts again, split ever
    /// finer, the elements whose work ran out; refuses the tool when no split helps.
    void CheckLoopBudget(const CutContext& context);
    static std::vector<CutBatch> PartsThatRanOut(const std::vector<CutBatch>& batches,
                                                 const Qrx::LoopBudget::Overrun& overrun);
    void RefuseTool(const CutBatch& batch, std::uint32_t element);

    std::shared_ptr<const Toolpath::GPUToolpath> m_toolpath;
    std::array<std::vector<GPUTool>, kTrackCount> m_tools; ///< Each has all tools of the table, or none.
    std::vector<ToolLink> m_links;
    std::vector<std::uint8_t> m_colorSlots;
    std::vector<std::uint32_t> m_operationEnds;

    std::array<ElementTrack, kTrackCount> m_tracks;
    std::vector<std::uint32_t> m_typeChanges; ///< Where the cutter's work changes its element type.
    bool m_tracksUploaded = false;
    ToolpathPosition m_position;
    std::vector<CutBatch> m_unchecked; ///< Dispatched, their loop budget's flags not yet read.
    bool m_refused = false;

    GPUBuffers m_buffers;
    ToolShaderSet m_shaders;
};

} // namespace Ostrel
