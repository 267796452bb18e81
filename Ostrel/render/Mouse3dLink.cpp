/*
 * Offers the camera model's properties to the 3D mouse driver, with each accessor wrapped to run
 * under the view lock. The lock is released around opening and closing the connection.
 */
#include "Ostrel/render/Mouse3dLink.h"

#include "Ostrel/render/ViewLock.h"

namespace Ostrel
{
namespace
{

constexpr char kProfileName[] = "KORVA Simulation";

template <class Result, class... Arguments>
void RunUnder(ViewLock& lock, std::function<Result(Arguments...)>& accessor)
{
    if (!accessor)
        return;
    // The inner copy keeps the plain accessor alive after the assignment replaces it.
    accessor = [&lock, unlocked = accessor](Arguments... arguments)
    {
        const std::lock_guard guard(lock);
        return unlocked(arguments...);
    };
}

} // namespace

Mouse3dLink::Mouse3dLink(CameraModel& camera, ViewLock& lock) : m_model(camera), m_lock(lock)
{
    Connect();
    // Decided by the first attempt alone: without a connection here, Reconnect does nothing from
    // then on.
    m_hasDriver = m_connection != nullptr;
}

Mouse3dLink::~Mouse3dLink()
{
    if (!m_connection)
        return;
    const ViewLock::Released released(m_lock);
    m_connection.reset();
}

void Mouse3dLink::Reconnect()
{
    if (m_hasDriver)
        Connect();
}

void Mouse3dLink::Connect()
{
    std::vector<Platform::Mouse3d::Property> properties = m_model.Properties();
    for (Platform::Mouse3d::Property& property : properties)
    {
        RunUnder(m_lock, property.get);
        RunUnder(m_lock, property.set);
    }

    // The model is read before this, while the lock is still held.
    const ViewLock::Released released(m_lock);
    m_connection.reset();
    m_connection = Platform::Mouse3d::Connection::Open(kProfileName, std::move(properties));
}

} // namespace Ostrel
