/*
 * Draws each version from one process-wide atomic counter, starting at 1.
 */
#include "Ostrel/host/ChangeVersion.h"

namespace Ostrel
{
namespace
{

std::atomic<uint64_t> g_lastVersion{0};

} // namespace

void ChangeVersion::Bump()
{
    m_value.store(g_lastVersion.fetch_add(1) + 1);
}

} // namespace Ostrel
