#pragma once

#include "Quarrix/Source/gl/Buffer.h"

#include <type_traits>

namespace Qrx
{

/// A uniform buffer that holds one record.
class UBO : public Buffer
{
public:
    UBO() = default;

    /// The record must have the std140 layout of the block it feeds.
    template <class Record>
    void SetDataRaw(const Record& record)
    {
        static_assert(std::is_trivially_copyable_v<Record>);
        Allocate(sizeof record, &record, GL_DYNAMIC_DRAW);
    }

    void BindShaderLayout(GLuint binding) const { BindTo(GL_UNIFORM_BUFFER, binding); }
};

} // namespace Qrx
