#pragma once

/// Values that a careless or hostile host passes: not-a-number, infinities, zeros, extremes, indices out of range.
/// Every draw is noted, so that a failing call can be told with its arguments.

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace Testing
{

class OddValues
{
public:
    explicit OddValues(uint64_t seed) : m_random(seed) {}

    /// True with the given chance.
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }

    /// From 0 to count - 1.
    uint32_t Below(uint32_t count) { return std::uniform_int_distribution<uint32_t>(0, count - 1)(m_random); }

    /// Mostly ordinary lengths around a scene of `scale`, sometimes a value no host should pass.
    double Length(double scale = 50.0)
    {
        static constexpr double kInfinity = std::numeric_limits<double>::infinity();
        static constexpr double kOdd[] = {std::numeric_limits<double>::quiet_NaN(),
                                          kInfinity,
                                          -kInfinity,
                                          0.0,
                                          -0.0,
                                          1e-30,
                                          -1e-30,
                                          1e30,
                                          -1e30,
                                          std::numeric_limits<float>::max(),
                                          std::numeric_limits<float>::denorm_min(),
                                          std::numeric_limits<double>::max()};
        const double value = Chance(0.2) ? kOdd[Below(std::size(kOdd))]
                                         : std::uniform_real_distribution<double>(-scale, scale)(m_random);
        Note(value);
        return value;
    }

    float LengthF(double scale = 50.0) { return static_cast<float>(Length(scale)); }

    /// In [0, 1] mostly.
    double Fraction()
    {
        return Chance(0.8) ? Noted(std::uniform_real_distribution<double>(0.0, 1.0)(m_random)) : Length(2);
    }

    /// A count or index: small, at an edge, or far out.
    uint32_t Index(uint32_t usual = 8)
    {
        static constexpr uint32_t kOdd[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
        return Noted(Chance(0.15) ? kOdd[Below(std::size(kOdd))] : Below(usual + 1));
    }

    int32_t Signed(int32_t usual = 8)
    {
        static constexpr int32_t kOdd[] = {-1, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()};
        return Noted(Chance(0.15) ? kOdd[Below(std::size(kOdd))] : static_cast<int32_t>(Below(usual + 1)));
    }

    /// A value of an enumeration with `count` members, or one beyond them.
    template <class Enum>
    Enum Kind(uint32_t count)
    {
        const uint32_t value = Chance(0.1) ? Index(count + 4) : Below(count);
        return static_cast<Enum>(value);
    }

    uint8_t Byte() { return static_cast<uint8_t>(Below(Chance(0.8) ? 2 : 256)); }

    std::mt19937_64& Engine() { return m_random; }

    /// What was drawn since the last call.
    std::string TakeNotes() { return std::exchange(m_notes, {}); }

private:
    template <class T>
    T Noted(T value)
    {
        if (m_notes.size() < kNotesLength)
        {
            std::ostringstream text;
            text << ' ' << +value;
            m_notes += text.str();
        }
        return value;
    }

    void Note(double value) { Noted(value); }

    static constexpr size_t kNotesLength = 160;

    std::mt19937_64 m_random;
    std::string m_notes;
};

} // namespace Testing
