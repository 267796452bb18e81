#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// Narrow texts are UTF-8 and wide texts UTF-16. No conversion fails: malformed input becomes U+FFFD.
namespace Ostrel
{

enum class CodePage : uint32_t
{
    Ansi = 0,
    Utf8 = 65001
};

std::string WideToMultiByte(std::u16string_view text, CodePage codePage = CodePage::Utf8);
std::u16string MultiByteToWide(std::string_view text, CodePage codePage = CodePage::Utf8);

/// One unit or a surrogate pair; empty above U+10FFFF.
std::u16string CodePointToWide(char32_t codePoint);

/// A host's zero-terminated text as UTF-8; empty for null.
std::string FromHostText(const char16_t* text);

/// The text in a fixed array of a host record, which need not be terminated.
template <size_t N>
std::u16string_view FixedText(const char16_t (&text)[N])
{
    return {text, std::find(text, text + N, u'\0')};
}

/// Fills a fixed array of a host record with as much of `text` as fits before a terminating zero.
template <size_t N>
void SetFixedText(char16_t (&target)[N], std::u16string_view text)
{
    std::fill(target + text.copy(target, N - 1), target + N, u'\0');
}

/// A zero-terminated copy for the host, to be freed with delete[].
char16_t* NewHostText(std::u16string_view text);

/// The only ways from text to a path and back. Both '/' and '\' separate folders, on every platform.
std::filesystem::path ToPath(std::string_view text);
std::filesystem::path ToPath(std::u16string_view text);
std::string PathToUtf8(const std::filesystem::path& path);

} // namespace Ostrel
