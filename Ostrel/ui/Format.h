#pragma once

#include <cstdint>
#include <string>

// Numbers as the panels write them, with a decimal point in every locale.
namespace Ostrel::UI
{

/// With exactly that many decimals.
std::u16string FormatFixed(double value, std::uint8_t decimals);

/// With at most that many decimals, and no trailing zeros.
std::u16string FormatTrimmed(double value, std::uint8_t decimals);

/// With at most four significant digits.
std::u16string FormatSignificant(float value);

/// Whole seconds as hh:mm:ss.
std::u16string FormatDuration(double seconds);

std::u16string FormatInteger(std::uint32_t value);

/// The decimals that suit a length in the display unit: inches need one more than millimetres.
std::uint8_t LengthDecimals(double unitFactor);

/// A deviation of the stock from the part, given in millimetres; the smallest get one decimal more.
std::u16string FormatDeviation(double millimetres, double unitFactor);

} // namespace Ostrel::UI
