#pragma once

#include "Quarrix/Source/gl/Context.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Testing
{

/// Runs a test with a hidden debug context current. A GL error, a shader that fails to build, and an object used
/// outside its context each fail the test.
class GLTest : public testing::Test
{
protected:
    GLTest();
    ~GLTest() override;
};

/// A framebuffer with colour, depth and stencil to draw into, bound and cleared from construction on.
class Canvas
{
public:
    Canvas(int width, int height, const glm::vec4& background = {0.0f, 0.0f, 0.0f, 1.0f});
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Clear();

    /// RGB, bottom row first.
    std::vector<std::uint8_t> Pixels() const;
    /// The colour at a pixel counted from the bottom left, 0 to 255.
    glm::ivec3 At(int x, int y) const;
    /// See SavePng.
    void Save(const std::string& name) const;

private:
    glm::ivec2 m_size;
    glm::vec4 m_background;
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffers[2] = {};
};

} // namespace Testing
