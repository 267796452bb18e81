#include "Ostrel/Geometry.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Text.h"

using namespace Ostrel;

int OSV_CreateGeometries(Render* view, HostArray<GeometryRecord> geometries, bool background)
{
    return WithView(view, 1, [&] { view->CreateGeometries(geometries, background); });
}

HostArray<GeometryRecord> OSV_GetGeometries(Render* view)
{
    return WithView(view, HostArray<GeometryRecord>(), [&] { return view->GetGeometriesForHost(); });
}

GeometryRecord OSV_GetGeometry(Render* view, const char16_t* id)
{
    return WithView(view, GeometryRecord(), [&] { return view->GetGeometry(FromHostText(id)); });
}

int OSV_UpdateGeometry(Render* view, GeometryRecord geometry)
{
    return WithView(view, 1, [&] { return view->UpdateGeometry(geometry) ? 0 : 1; });
}

int OSV_SelectGeometry(Render* view, const char16_t* id)
{
    return WithView(view, -1, [&] { view->SelectGeometry(FromHostText(id)); });
}

int OSV_RemoveGeometry(Render* view, const char16_t* id)
{
    return WithView(view, -1, [&] { view->RemoveGeometry(FromHostText(id)); });
}

int OSV_SetGeometryPrecision(Render* view, double precision, int32_t units)
{
    return WithView(view, -1, [&] { view->SetGeometryPrecision(precision, units != 0); });
}

double OSV_GetGeometryPrecision(Render* view)
{
    return WithoutViewLock(view, 0.0, [&] { return view->Readings().geometryPrecision; });
}
