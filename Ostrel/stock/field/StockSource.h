#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <variant>

namespace Ostrel
{

struct GPUModel;
struct GPUTriDexel;

/// The material before any cut. Sources compare equal when they give the same material, so that an unchanged stock
/// is never created again.
struct StockSource
{
    struct Cylinder
    {
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
        float radius = 0.0f;
        float innerRadius = 0.0f;

        bool operator==(const Cylinder&) const = default;
    };

    struct Box
    {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};

        bool operator==(const Box&) const = default;
    };

    struct Mesh
    {
        std::shared_ptr<const GPUModel> model;

        bool operator==(const Mesh& other) const;
    };

    /// Lies on its own grid, whatever the transform.
    struct TriDexel
    {
        std::shared_ptr<const GPUTriDexel> dexels;

        bool operator==(const TriDexel& other) const;
    };

    template <class Shape>
    bool Is() const
    {
        return std::holds_alternative<Shape>(shape);
    }

    bool IsNone() const { return Is<std::monostate>(); }
    bool operator==(const StockSource&) const = default;

    std::variant<std::monostate, Cylinder, Box, Mesh, TriDexel> shape;
    glm::mat4 transform{1.0f}; ///< Into toolpath coordinates.
};

} // namespace Ostrel
