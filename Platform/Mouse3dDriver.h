#pragma once

#include "Platform/Mouse3d.h"

#include <cstddef>

/// The calls into the 3D mouse's driver, and the records that they pass.
namespace Platform::Mouse3d
{

enum class WireType : int32_t
{
    Bool = 1,
    Integer = 2,
    Float = 3,
    Double = 4,
    Point = 5,
    Matrix = 7,
    Text = 8,
    Box = 11,
    Frustum = 12,
    ConstantText = 13
};

/// Holds what its type says in its first bytes. A truth value takes 32 bits; a text is a pointer and a length.
struct WireValue
{
    WireType type{};
    alignas(double) std::byte content[sizeof(Matrix)] = {};
};
static_assert(sizeof(WireValue) == 136);

WireValue ToWire(const Value& value); ///< A text is not copied.
Value FromWire(const WireValue& wire);

struct WireProperty
{
    const char* name;
    Result (*get)(uint64_t context, const char* name, WireValue* value);
    Result (*set)(uint64_t context, const char* name, const WireValue* value);
    uint64_t context;
};

struct WireOptions
{
    uint32_t size = sizeof(WireOptions);
    uint32_t ownThread = 1; ///< Else the driver would need the caller's message loop.
    uint32_t flags = 0;
};

struct Driver
{
    using Create = Result(uint64_t* handle, const char* profile, const WireProperty* properties, size_t count,
                          const WireOptions* options);
    using Close = Result(uint64_t handle);
    using Write = Result(uint64_t handle, const char* name, const WireValue* value);

    /// The installed driver, loaded on first use; its entries are null when there is none. Tests put their own here.
    static Driver& Current();

    Create* create = nullptr;
    Close* close = nullptr;
    Write* write = nullptr;
};

} // namespace Platform::Mouse3d
