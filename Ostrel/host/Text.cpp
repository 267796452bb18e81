#include "Ostrel/host/Text.h"

#include "Platform/System.h"

#include <bit>

namespace Ostrel
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogatePayload = 0x3FF;

/// The smallest code point that needs 1, 2, 3 and 4 bytes of UTF-8.
constexpr char32_t kFirstOfLength[] = {0, 0x80, 0x800, kFirstPaired};

bool IsSurrogate(char32_t unit, char32_t half)
{
    return (unit & ~kSurrogatePayload) == half;
}

bool IsSurrogate(char32_t unit)
{
    return IsSurrogate(unit, kHighSurrogate) || IsSurrogate(unit, kLowSurrogate);
}

template <class Unit>
Unit TakeUnit(std::basic_string_view<Unit>& text)
{
    const Unit unit = text.front();
    text.remove_prefix(1);
    return unit;
}

char32_t TakeCodePoint(std::u16string_view& text)
{
    const char32_t first = TakeUnit(text);
    if (!IsSurrogate(first))
        return first;
    if (!IsSurrogate(first, kHighSurrogate) || text.empty() || !IsSurrogate(text.front(), kLowSurrogate))
        return kReplacement;
    return kFirstPaired + ((first & kSurrogatePayload) << 10 | (TakeUnit(text) & kSurrogatePayload));
}

char32_t TakeCodePoint(std::string_view& text)
{
    const auto lead = static_cast<uint8_t>(TakeUnit(text));
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > 4)
        return kReplacement;

    char32_t codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
    {
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return kReplacement;
        codePoint = codePoint << 6 | (TakeUnit(text) & 0x3F);
    }
    const bool overlong = codePoint < kFirstOfLength[length - 1];
    return overlong || IsSurrogate(codePoint) || codePoint > kLastCodePoint ? kReplacement : codePoint;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    constexpr uint8_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    const auto following = std::ranges::upper_bound(kFirstOfLength, codePoint) - kFirstOfLength - 1;

    text += static_cast<char>(kLeadMarks[following] | codePoint >> 6 * following);
    for (auto i = following; i-- > 0;)
        text += static_cast<char>(0x80 | (codePoint >> 6 * i & 0x3F));
}

} // namespace

std::string WideToMultiByte(std::u16string_view text, CodePage codePage)
{
    if (codePage == CodePage::Ansi)
        return Platform::EncodeAnsi(text);

    std::string narrow;
    while (!text.empty())
        AppendUtf8(narrow, TakeCodePoint(text));
    return narrow;
}

std::u16string MultiByteToWide(std::string_view text, CodePage codePage)
{
    if (codePage == CodePage::Ansi)
        return Platform::DecodeAnsi(text);

    std::u16string wide;
    while (!text.empty())
        wide += CodePointToWide(TakeCodePoint(text));
    return wide;
}

std::u16string CodePointToWide(char32_t codePoint)
{
    if (codePoint > kLastCodePoint)
        return {};
    if (codePoint < kFirstPaired)
        return {static_cast<char16_t>(codePoint)};

    const char32_t payload = codePoint - kFirstPaired;
    return {static_cast<char16_t>(kHighSurrogate | payload >> 10),
            static_cast<char16_t>(kLowSurrogate | (payload & kSurrogatePayload))};
}

std::string FromHostText(const char16_t* text)
{
    return text ? WideToMultiByte(text) : std::string();
}

char16_t* NewHostText(std::u16string_view text)
{
    auto* copy = new char16_t[text.size() + 1]{};
    text.copy(copy, text.size());
    return copy;
}

std::filesystem::path ToPath(std::string_view text)
{
    std::u8string utf8(text.begin(), text.end());
    std::ranges::replace(utf8, u8'\\', u8'/');
    return std::filesystem::path(utf8).make_preferred();
}

std::filesystem::path ToPath(std::u16string_view text)
{
    return ToPath(WideToMultiByte(text));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
}

} // namespace Ostrel
