#include "Ostrel/host/Identifiers.h"

#include "Quarrix/Source/math/Fnv1a.h"

#include <random>

namespace Ostrel
{
namespace
{

constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

} // namespace

std::string GenerateUuid()
{
    std::random_device random;
    std::string uuid = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& character : uuid)
    {
        if (character == 'x')
            character = kDigits[random() % 16];
        else if (character == 'y')
            character = kDigits[8 + random() % 4];
    }
    return uuid;
}

std::string MakeNameGuid(std::string_view first, std::string_view second)
{
    constexpr uint32_t kSecondWeight = 17011;
    std::mt19937 random(static_cast<uint32_t>(Qrx::Fnv1a(second) * kSecondWeight + Qrx::Fnv1a(first)));

    std::string guid = "00000000-0000-0000-0000-000000000000";
    for (char& character : guid)
    {
        if (character != '-')
            character = kDigits[random() % kDigits.size()];
    }
    return guid;
}

} // namespace Ostrel
