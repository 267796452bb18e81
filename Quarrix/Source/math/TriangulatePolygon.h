#pragma once

#include "Quarrix/Source/math/Polygon2D.h"

namespace Qrx
{

/// Ear-clips a simple **clockwise** polygon (y up, first point not repeated) into a list of clockwise triangles, three
/// points each. When no further ear is found the rest stays untriangulated; a counter-clockwise polygon of more than
/// three points has none.
std::vector<glm::vec2> TriangulatePolygon(Polygon2D polygon);

} // namespace Qrx
