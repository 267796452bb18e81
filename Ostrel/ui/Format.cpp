/*
 * Writes numbers as UTF-16 text through `std::to_chars`, which ignores the locale. The other
 * formatters build on one buffer routine and adjust its text or choose the decimals.
 */
#include "Ostrel/ui/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Ostrel::UI
{
namespace
{
constexpr int kSignificantDigits = 4;
constexpr std::size_t kLongestNumber = 600; // 309 digits before the point and 255 after it

template <class... Arguments>
std::u16string Write(Arguments... arguments)
{
    // The longest number, with its sign and point, takes 566 characters, so the conversion has
    // room and its error code is not read.
    std::array<char, kLongestNumber> buffer;
    char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), arguments...).ptr;
    return {buffer.data(), end};
}

std::u16string TwoDigits(std::uint32_t value)
{
    return (value < 10 ? u"0" : u"") + FormatInteger(value);
}
} // namespace

std::u16string FormatFixed(double value, std::uint8_t decimals)
{
    const std::u16string text = Write(value, std::chars_format::fixed, int{decimals});
    // A small negative value can round to zero: -0.004 with two decimals gives "-0.00", shown as
    // "0.00".
    const bool negativeZero = text.front() == u'-' && text.find_first_not_of(u"-0.") == std::u16string::npos;
    return negativeZero ? text.substr(1) : text;
}

std::u16string FormatTrimmed(double value, std::uint8_t decimals)
{
    std::u16string text = FormatFixed(value, decimals);
    // Without a point the zeros count, and "100" must stay whole.
    if (text.find(u'.') != std::u16string::npos)
        text.erase(text.find_last_not_of(u'0') + 1);
    if (text.back() == u'.')
        text.pop_back();
    return text;
}

std::u16string FormatSignificant(float value)
{
    return Write(value, std::chars_format::general, kSignificantDigits);
}

std::u16string FormatDuration(double seconds)
{
    constexpr double kLongest = std::numeric_limits<std::uint32_t>::max();
    // Limited before the cast, which is undefined for values out of range. Negative times and NaN
    // become 0.
    const auto whole = static_cast<std::uint32_t>(seconds > 0.0 ? std::min(seconds, kLongest) : 0.0);
    return TwoDigits(whole / 3600) + u':' + TwoDigits(whole / 60 % 60) + u':' + TwoDigits(whole % 60);
}

std::u16string FormatInteger(std::uint32_t value)
{
    return Write(value);
}

std::uint8_t LengthDecimals(double unitFactor)
{
    return unitFactor < 0.2 ? 3 : 2;
}

std::u16string FormatDeviation(double millimetres, double unitFactor)
{
    const double value = millimetres * unitFactor;
    const std::uint8_t decimals = LengthDecimals(unitFactor);
    // True when the usual decimals would leave just 0 or 1 in the last place: 0.012 mm shows as
    // "0.012", not "0.01".
    const bool lastDigitOnly = std::abs(value) * std::pow(10.0, decimals) < 1.5;
    return FormatFixed(value, lastDigitOnly ? decimals + 1 : decimals);
}

} // namespace Ostrel::UI
