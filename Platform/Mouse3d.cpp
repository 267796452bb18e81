/*
 * Connects a set of properties to the 3D mouse's driver, translating between Value and the
 * fixed-size WireValue. Connection::Open gives the driver a table in which each entry carries the
 * address of a Property as its context. GetProperty and SetProperty turn that context back into
 * the Property and run its function on the driver's thread. The properties must therefore keep
 * their addresses until the connection is closed.
 */
#include "Platform/Mouse3dDriver.h"
#include "Platform/SharedLibrary.h"

#include <cstring>

namespace Platform::Mouse3d
{
namespace
{

struct WireText
{
    const char* characters;
    size_t length;
};

// Content is copied as raw bytes, so it must be trivially copyable and fit the 128 bytes of a
// Matrix. Bytes beyond it stay zero.
template <class Content>
WireValue Pack(WireType type, const Content& content)
{
    WireValue wire{.type = type};
    std::memcpy(wire.content, &content, sizeof content);
    return wire;
}

template <class Content>
Content Unpack(const WireValue& wire)
{
    Content content;
    std::memcpy(&content, wire.content, sizeof content);
    return content;
}

struct Packer
{
    WireValue operator()(std::monostate) const { return {}; }
    // Widened first, since the wire form of a truth value takes four bytes.
    WireValue operator()(bool value) const { return Pack(WireType::Bool, uint32_t{value}); }
    WireValue operator()(int32_t value) const { return Pack(WireType::Integer, value); }
    WireValue operator()(double value) const { return Pack(WireType::Double, value); }
    WireValue operator()(const Point& value) const { return Pack(WireType::Point, value); }
    WireValue operator()(const Box& value) const { return Pack(WireType::Box, value); }
    WireValue operator()(const Frustum& value) const { return Pack(WireType::Frustum, value); }
    WireValue operator()(const Matrix& value) const { return Pack(WireType::Matrix, value); }
    WireValue operator()(const std::string& value) const
    {
        // Counts the terminating zero: "abc" is sent with length 4.
        return Pack(WireType::ConstantText, WireText{value.c_str(), value.size() + 1});
    }
};

/// The length may or may not count a terminating zero.
std::string ToString(const WireText& text)
{
    // A null pointer gives an empty text. Cutting at the first zero makes "abc" of both length 3
    // and length 4; without a zero, the whole length is kept.
    const std::string_view all(text.characters, text.characters ? text.length : 0);
    return std::string(all.substr(0, all.find('\0')));
}

// No exception may pass into the driver.

Result GetProperty(uint64_t context, const char*, WireValue* value)
try
{
    // `get` is not empty here, because Open registers this function only for properties that have
    // one.
    const Answer answer = reinterpret_cast<const Property*>(context)->get();
    if (const Result* failure = std::get_if<Result>(&answer))
        return *failure;
    *value = ToWire(std::get<Value>(answer));
    return Result::Success;
}
catch (...)
{
    return Result::NoData;
}

Result SetProperty(uint64_t context, const char*, const WireValue* value)
try
{
    return reinterpret_cast<const Property*>(context)->set(FromWire(*value));
}
catch (...)
{
    return Result::NotPermitted;
}

} // namespace

WireValue ToWire(const Value& value)
{
    return std::visit(Packer(), value);
}

Value FromWire(const WireValue& wire)
{
    // A type that is not listed falls through to the empty Value. Float is widened to double, as
    // Value has no float of its own.
    switch (wire.type)
    {
    case WireType::Bool: return Unpack<uint32_t>(wire) != 0;
    case WireType::Integer: return Unpack<int32_t>(wire);
    case WireType::Float: return double{Unpack<float>(wire)};
    case WireType::Double: return Unpack<double>(wire);
    case WireType::Point: return Unpack<Point>(wire);
    case WireType::Box: return Unpack<Box>(wire);
    case WireType::Frustum: return Unpack<Frustum>(wire);
    case WireType::Matrix: return Unpack<Matrix>(wire);
    case WireType::Text:
    case WireType::ConstantText: return ToString(Unpack<WireText>(wire));
    }
    return {};
}

Driver& Driver::Current()
{
    // Static, so the library stays loaded and the function pointers below stay valid.
    static const SharedLibrary library("TDxNavLib");
    static Driver driver{library.Find<Create>("NlCreate"), library.Find<Close>("NlClose"),
                         library.Find<Write>("NlWriteValue")};
    return driver;
}

std::unique_ptr<Connection> Connection::Open(const std::string& profile, std::vector<Property> properties)
{
    const Driver& driver = Driver::Current();
    // All three entries are needed; a driver that lacks one is treated as absent.
    if (!driver.create || !driver.close || !driver.write)
        return nullptr;

    // Built before the table, so that the addresses taken below are those of the stored
    // properties. Until the driver accepts, the handle stays 0 and the destructor closes nothing.
    std::unique_ptr<Connection> connection(new Connection(std::move(properties)));
    std::vector<WireProperty> table;
    for (const Property& property : connection->m_properties)
    {
        // A null function tells the driver which direction the property lacks.
        table.push_back({property.name, property.get ? GetProperty : nullptr, property.set ? SetProperty : nullptr,
                         reinterpret_cast<uint64_t>(&property)});
    }

    const WireOptions options;
    uint64_t handle = 0;
    if (driver.create(&handle, profile.c_str(), table.data(), table.size(), &options) != Result::Success)
        return nullptr;
    connection->m_handle = handle;

    // Of all its connections, the driver moves the one that says so.
    const WireValue yes = ToWire(true);
    // The results are ignored: the connection is returned even if the driver refuses these.
    driver.write(handle, "active", &yes);
    driver.write(handle, "focus", &yes);
    return connection;
}

Connection::~Connection()
{
    // Runs before m_properties is destroyed, so calls still under way find their properties
    // intact.
    if (m_handle != 0)
        Driver::Current().close(m_handle);
}

} // namespace Platform::Mouse3d
