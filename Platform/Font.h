#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform
{

/// One anti-aliased character, in device pixels. Its origin is the top-left corner of its place in the line.
struct Glyph
{
    float advance = 0.0f; ///< From this character's origin to the next one's.
    int left = 0;         ///< From the origin to the first column of `coverage`; negative for an overhang.
    int top = 0;          ///< From the origin down to the first row of `coverage`.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; ///< width x height, top row first; 255 is fully inked. Empty for a space.
};

/// A typeface at one size. Use an instance from one thread at a time.
class Font
{
public:
    /// "Segoe UI", or the closest face that is installed. Null when the system has no font at all.
    static std::unique_ptr<Font> OpenInterfaceFont(float pixelsPerEm);

    virtual ~Font() = default;

    /// Ascent plus descent.
    virtual float LineHeight() const = 0;

    /// Characters that the face lacks come from another installed one, or else are its "missing" box.
    virtual Glyph Rasterize(char32_t character) = 0;
};

} // namespace Platform
