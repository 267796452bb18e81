#include "Ostrel/host/CustomSettings.h"

#include "Ostrel/host/UIContext.h"

#include <json/json.h>

#include <limits>
#include <sstream>

namespace Ostrel
{
namespace
{

constexpr std::pair<const char*, float UIContext::*> kSettings[] = {
    {"ToolpathLineWidth", &UIContext::toolpathLineWidth},
    {"ToolpathLineWidthLarge", &UIContext::toolpathLineWidthLarge},
    {"ToolpathPointSize", &UIContext::toolpathPointSize},
    {"ToolpathPointSizeLarge", &UIContext::toolpathPointSizeLarge},
};

/// The "UI" member, or null.
Json::Value ReadUiSection(const std::string& json)
try
{
    Json::Value root;
    std::istringstream(json) >> root;
    return root["UI"];
}
catch (const Json::Exception&)
{
    return {};
}

} // namespace

void ApplyCustomSettings(const std::string& json, UIContext& context)
{
    const Json::Value section = ReadUiSection(json);
    if (!section.isObject())
        return;

    // OpenGL refuses a width or size that is not positive, and would draw with the previous one.
    for (const auto& [key, setting] : kSettings)
    {
        const double value = section[key].isNumeric() ? section[key].asDouble() : 0.0;
        const float size = value <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
        if (size > 0.0f)
            context.*setting = size;
    }
}

} // namespace Ostrel
