#pragma once

#include "Quarrix/Source/enhance/Tool.h"

#include <vector>

namespace Qrx
{
/// The tools of a job, each distinct one once and in both its forms, and the runs of elements they cut.
class ToolState
{
public:
    void SetTools(std::span<const QRX_API::ToolProfileRecord> records);
    /// The links name tools by the index of their record.
    void SetLinks(std::span<const Tools::ToolLink> links);

    const std::vector<Tools::Tool>& ProfileTools() const { return m_profileTools; }
    /// In step with the profile tools.
    const std::vector<Tools::Tool>& OutlineTools() const { return m_outlineTools; }
    /// The links with indices into those two arrays; an index that named no record is left as it was.
    const std::vector<Tools::ToolLink>& Links() const { return m_remappedLinks; }

    /// The form in which a link's tool mills; null for a turning run and for one without a tool.
    const Tools::Tool* MillingTool(const Tools::ToolLink& link) const;
    /// One past the last element of link `index`, in a toolpath of `elementCount`.
    uint32_t EndOfLink(size_t index, uint32_t elementCount) const;

    bool AnyTurningLink() const;
    bool AnyNonTurningLink() const;

private:
    void RemapLinks();

    std::vector<Tools::Tool> m_profileTools;
    std::vector<Tools::Tool> m_outlineTools;
    std::vector<uint16_t> m_toolOfRecord;
    std::vector<Tools::ToolLink> m_links;
    std::vector<Tools::ToolLink> m_remappedLinks;
};
} // namespace Qrx
