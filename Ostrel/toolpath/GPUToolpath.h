#pragma once

#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/math/LinearElement.h"

#include <vector>

namespace Ostrel::Toolpath
{

/// The linear elements of a toolpath and their copy on the GPU. Made and destroyed on the render thread.
struct GPUToolpath
{
    explicit GPUToolpath(std::vector<QRX_API::Toolpath::LinearElement> list)
        : elements(std::move(list)), buffer(elements)
    {
    }

    std::vector<QRX_API::Toolpath::LinearElement> elements;
    Qrx::SSBO buffer;
};

} // namespace Ostrel::Toolpath
