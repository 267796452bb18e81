/*
 * Flattens a shader and its nested includes into one text by depth-first recursion. A file's
 * position in `files` is its source number, and `#line` directives tie the compiler's messages
 * back to file and line. The names are views, so the characters behind them must outlive the
 * result.
 */
#include "Quarrix/Source/gl/ShaderSource.h"

namespace Qrx
{
namespace
{

std::optional<std::string_view> IncludedName(std::string_view line)
{
    constexpr std::string_view kDirective = "#include \"";
    if (!line.starts_with(kDirective))
        return std::nullopt;
    line.remove_prefix(kDirective.size());
    return line.substr(0, line.find('"'));
}

std::string LineDirective(std::size_t line, std::size_t file)
{
    return "#line " + std::to_string(line) + " " + std::to_string(file) + "\n";
}

void Append(ShaderSource& source, EmbeddedFiles table, std::string_view name, std::string_view text)
{
    const std::size_t file = source.files.size();
    // Listing the file before its lines are read is what ends circular includes.
    source.files.push_back(name);
    if (file > 0) // Nothing may precede the first file's #version.
        source.text += LineDirective(1, file);

    for (std::size_t number = 1; !text.empty(); ++number)
    {
        const std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack a newline, so the step is capped at what is left.
        text.remove_prefix(std::min(line.size() + 1, text.size()));

        const auto included = IncludedName(line);
        if (!included)
        {
            source.text.append(line) += '\n';
            continue;
        }

        const auto includedText = FindEmbeddedFile(table, *included);
        if (!includedText)
            source.text.append("#error missing include ").append(*included) += '\n';
        else if (std::ranges::find(source.files, *included) == source.files.end())
            Append(source, table, *included, *includedText);
        source.text += LineDirective(number + 1, file);
    }
}

} // namespace

ShaderSource GetShaderSource(EmbeddedFiles table, std::string_view name)
{
    ShaderSource source;
    if (const auto text = FindEmbeddedFile(table, name))
        Append(source, table, name, *text);
    return source;
}

} // namespace Qrx
