/*
 * Keeps each distinct tool once, in two arrays of its forms that run in step, and translates the
 * links' record indices into indices of those arrays. Either setter redoes the translation, so
 * they may be called in either order.
 */
#include "Quarrix/Source/enhance/ToolState.h"

#include <algorithm>

namespace Qrx
{
void ToolState::SetTools(std::span<const QRX_API::ToolProfileRecord> records)
{
    m_profileTools.clear();
    m_outlineTools.clear();
    m_toolOfRecord.clear();
    for (const QRX_API::ToolProfileRecord& record : records)
    {
        const Tools::Tool tool = Tools::MakeProfileForm(record);
        const auto known = std::ranges::find(m_profileTools, tool);
        // For a new tool this is the index it is about to get: records A, B, A give 0, 1, 0. The
        // push below may invalidate `known`.
        m_toolOfRecord.push_back(static_cast<uint16_t>(known - m_profileTools.begin()));
        if (known != m_profileTools.end())
            continue;
        m_profileTools.push_back(tool);
        m_outlineTools.push_back(Tools::MakeOutlineForm(record));
    }
    RemapLinks();
}

void ToolState::SetLinks(std::span<const Tools::ToolLink> links)
{
    m_links.assign(links.begin(), links.end());
    RemapLinks();
}

void ToolState::RemapLinks()
{
    // Starts from the links as given, since an index must not be translated twice.
    m_remappedLinks = m_links;
    for (Tools::ToolLink& link : m_remappedLinks)
        if (link.toolIndex < m_toolOfRecord.size())
            link.toolIndex = m_toolOfRecord[link.toolIndex];
}

const Tools::Tool* ToolState::MillingTool(const Tools::ToolLink& link) const
{
    if (link.turning || link.toolIndex == Tools::ToolLink::kNoTool || link.toolIndex >= m_profileTools.size())
        return nullptr;
    const Tools::Tool& tool = m_profileTools[link.toolIndex];
    return tool.revolved ? &tool : &m_outlineTools[link.toolIndex];
}

uint32_t ToolState::EndOfLink(size_t index, uint32_t elementCount) const
{
    // The next link's start bounds this one: starts 0 and 40 with 30 elements end link 0 at 30.
    return index + 1 < m_links.size() ? std::min(m_links[index + 1].firstElement, elementCount) : elementCount;
}

bool ToolState::AnyTurningLink() const
{
    return std::ranges::any_of(m_links, &Tools::ToolLink::turning);
}

bool ToolState::AnyNonTurningLink() const
{
    // False without links, as `all_of` holds for an empty range.
    return !std::ranges::all_of(m_links, &Tools::ToolLink::turning);
}
} // namespace Qrx
