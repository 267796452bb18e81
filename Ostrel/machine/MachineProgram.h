#pragma once

#include "Ostrel/host/ProgramCache.h"

namespace Ostrel
{

class Camera;
class Mesh;
struct MachinePart;

/// The program that draws a flat-shaded mesh lit, in one colour. Uniforms: "color", "lightColor", "lightDir",
/// "camPos", "gloss", "dim", and those that `Mesh::Draw` sets.
ShaderProgram CreateMachineProgram();

/// Draws machine parts, workpieces and fixtures. Make one for each pass, on the render thread.
class PartPainter
{
public:
    /// `dim` scales the brightness: 1 is normal.
    PartPainter(Camera& camera, float dim);

    /// Uploads `mesh`, one of the part's, if need be, and draws it in the part's colour or as selected.
    void Draw(const MachinePart& part, Mesh& mesh);

private:
    Camera& m_camera;
    ShaderProgram m_program;
};

} // namespace Ostrel
