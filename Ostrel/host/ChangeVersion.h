#pragma once

#include <atomic>
#include <cstdint>

namespace Ostrel
{

/// A number that changes whenever what it stands for changes, so that whoever keeps a copy copies again only after a
/// change. Every change takes a number that no change in the process took before: so the newest of several versions
/// changes whenever any of them does, and an object made anew never repeats a version of the one it replaced.
class ChangeVersion
{
public:
    ChangeVersion() { Bump(); }
    ChangeVersion(const ChangeVersion&) { Bump(); }
    ChangeVersion& operator=(const ChangeVersion&)
    {
        Bump();
        return *this;
    }

    /// Says that what it stands for has changed. Whoever reads the version before a copy copies again.
    void Bump();

    uint64_t Value() const { return m_value.load(); }

private:
    std::atomic<uint64_t> m_value{0};
};

} // namespace Ostrel
