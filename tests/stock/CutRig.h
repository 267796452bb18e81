#pragma once

#include "Ostrel/stock/StockSimulation.h"
#include "Ostrel/stock/field/CubeRecord.h"
#include "tests/support/GLTest.h"
#include "tests/support/HostTools.h"

#include <functional>

namespace Testing
{

using Element = QRX_API::Toolpath::LinearElement;
using Kind = QRX_API::Toolpath::ElementKind;

/// Negative inside. It must be exact near its surface.
using SignedDistance = std::function<double(glm::dvec3)>;

Element MoveTo(glm::vec3 tip, Kind kind = Kind::Cut, glm::vec3 axis = {0, 0, 1});
Element StartAt(glm::vec3 tip, glm::vec3 axis = {0, 0, 1});

SignedDistance BoxDistance(glm::dvec3 min, glm::dvec3 max);
double PolygonDistance(const std::vector<glm::dvec2>& polygon, glm::dvec2 point);

/// A tool's first profile, with fine chords for its arcs.
std::vector<glm::dvec2> OutlineOf(HostTool tool);

/// The solid that a revolved tool sweeps along the elements, by a search over its poses.
SignedDistance SweepDistance(const HostTool& tool, const std::vector<Element>& path);

SignedDistance Difference(SignedDistance stock, SignedDistance removed);

/// The extracted surface, in world coordinates.
struct Surface : Ostrel::CubeTriangles
{
    double Volume() const;

    /// Whether every edge is run through as often in one direction as in the other.
    bool IsClosed() const;

    /// The largest distance of a vertex from the solid's surface, over a sample of the cut ones and of the others.
    double LargestError(const SignedDistance& solid) const;
};

/// A stock record on a grid of 0.5 mm cells, in the test's context.
class CutRig
{
public:
    static constexpr float kCell = 0.5f;

    /// A box stock, with a grid around it that shares no plane with round coordinates.
    explicit CutRig(glm::vec3 min = {-20, -15, -12}, glm::vec3 max = {20, 15, 0});

    /// A grid over the box that begins `margin` cells before it.
    void SetGrid(glm::vec3 min, glm::vec3 max, glm::vec3 margin = {1.31f, 1.57f, 1.13f});

    /// One tool for all elements.
    void SetJob(HostTool tool, std::vector<Element> path, bool turning = false);

    void Settle();
    void CutTo(std::int32_t element, float fraction);
    void CutAll() { CutTo(Ostrel::StockSimulation::kEndOfToolpath, 1.0f); }
    Ostrel::FinalElementResult RunCollisionCheck();

    std::vector<std::uint32_t> CubeWords() const;
    Surface Extract() const;

    Ostrel::StockSimulation record{false};
};

} // namespace Testing
