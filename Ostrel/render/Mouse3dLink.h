#pragma once

#include "Ostrel/camera/CNavigationModel.h"

namespace Ostrel
{

class ViewLock;

/// Lets a 3D mouse move a view's camera. The driver's calls take the view lock, and connecting and disconnecting wait
/// for such calls. So every member, the destructor too, expects the lock to be held and gives it up meanwhile.
class Mouse3dLink
{
public:
    /// Without a driver it stays unconnected, and does nothing.
    Mouse3dLink(CameraModel& camera, ViewLock& lock);
    ~Mouse3dLink();

    /// The driver serves the view that connected last, so a view that comes to the front connects again.
    void Reconnect();

private:
    void Connect();

    CNavigationModel m_model;
    ViewLock& m_lock;
    std::unique_ptr<Platform::Mouse3d::Connection> m_connection;
    bool m_hasDriver = false;
};

} // namespace Ostrel
