#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

/// A 3D mouse. Its driver does the navigating: it reads the view's state through named properties, works out the next
/// camera pose, and writes that back.
namespace Platform::Mouse3d
{

struct Point
{
    double x, y, z;
};

struct Box
{
    Point min, max;
};

struct Frustum
{
    double left, right, bottom, top, nearDistance, farDistance;
};

/// By columns.
using Matrix = std::array<double, 16>;

/// Empty for a kind of value that is of no use to us.
using Value = std::variant<std::monostate, bool, int32_t, double, Point, Box, Frustum, Matrix, std::string>;

enum class Result : uint32_t
{
    Success = 0,
    NotPermitted = 0x80040001,
    InvalidArgument = 0x80040016,
    NotSupported = 0x80040028,
    NoData = 0x80040078,
    InvalidFunction = 0x80040202
};

/// A value, or why there is none.
using Answer = std::variant<Value, Result>;

/// The driver calls `get` and `set` on a thread of its own. Either may be empty.
struct Property
{
    const char* name = "";
    std::function<Answer()> get;
    std::function<Result(const Value&)> set;
};

/// While it lives, the driver works with the properties. Its end waits for the calls that are under way.
class Connection
{
public:
    /// `profile` names the user's settings in the driver. Null when there is no driver, or it refuses.
    static std::unique_ptr<Connection> Open(const std::string& profile, std::vector<Property> properties);
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    explicit Connection(std::vector<Property> properties) : m_properties(std::move(properties)) {}

    std::vector<Property> m_properties;
    uint64_t m_handle = 0;
};

} // namespace Platform::Mouse3d
