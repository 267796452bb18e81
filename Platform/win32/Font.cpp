/*
 * Turns single characters into coverage bitmaps with GDI+, in the interface face at one pixel
 * size. Opening a font starts GDI+, picks a face and makes the objects that later calls reuse; a
 * usability check then decides whether the font is handed out. Rasterising measures a character,
 * draws it with room to spare and cuts the result to its ink. The measuring objects are shared by
 * those calls, so calls on one font must not overlap.
 */
#include "Platform/Font.h"

#include "Platform/win32/Win32.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Platform
{
namespace
{

namespace Gdi = Gdiplus::DllExports;

/// The interface face, then faces of the same kind: older Windows have Tahoma and Arial, and Open Sans is what the
/// library uses elsewhere (and what Wine finds on the systems that it runs on).
constexpr std::array<const wchar_t*, 4> kFaces{L"Segoe UI", L"Tahoma", L"Arial", L"Open Sans"};
constexpr float kLayoutExtent = 1000.0f;
constexpr int kOpaque = 255;

std::wstring ToUtf16(char32_t character)
{
    if (character < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(character));
    // Above the basic plane, the 20 bits that remain are split over two surrogates: U+1F600 leaves
    // 0xF600, whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
    const char32_t payload = character - 0x10000;
    return {static_cast<wchar_t>(0xD800 | payload >> 10), static_cast<wchar_t>(0xDC00 | (payload & 0x3FF))};
}

Gdiplus::GpFontFamily* OpenFamily()
{
    Gdiplus::GpFontFamily* family = nullptr;
    for (const wchar_t* face : kFaces)
        if (Gdi::GdipCreateFontFamilyFromName(face, nullptr, &family) == Gdiplus::Ok)
            return family;
    if (Gdi::GdipGetGenericFontFamilySansSerif(&family) == Gdiplus::Ok)
        return family;

    // Any installed face is better than no text at all.
    Gdiplus::GpFontCollection* installed = nullptr;
    INT count = 0;
    if (Gdi::GdipNewInstalledFontCollection(&installed) != Gdiplus::Ok ||
        Gdi::GdipGetFontCollectionFamilyList(installed, 1, &family, &count) != Gdiplus::Ok || count == 0)
        return nullptr;
    Gdiplus::GpFontFamily* copy = nullptr;
    return Gdi::GdipCloneFontFamily(family, &copy) == Gdiplus::Ok ? copy : nullptr;
}

/// GDI+ with the face at one size. Rasterises each character into a small ARGB bitmap, white on transparent, so that
/// alpha is the coverage.
class GdiPlusFont final : public Font
{
public:
    explicit GdiPlusFont(float pixelsPerEm) : m_pixelsPerEm(pixelsPerEm)
    {
        const Gdiplus::GdiplusStartupInput input;
        // An early return leaves the remaining handles null, and IsUsable finds that out
        // afterwards.
        if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok)
            return;
        m_family = OpenFamily();
        if (!m_family || Gdi::GdipCreateFont(m_family, pixelsPerEm, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel,
                                             &m_font) != Gdiplus::Ok)
            return;
        Gdi::GdipCreateSolidFill(0xFFFFFFFF, &m_brush);
        Gdi::GdipCreateStringFormat(0, LANG_NEUTRAL, &m_format);
        const std::array<Gdiplus::CharacterRange, 2> ranges{{{0, 1}, {1, 1}}};
        Gdi::GdipSetStringFormatMeasurableCharacterRanges(m_format, static_cast<INT>(ranges.size()), ranges.data());
        Gdi::GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, &m_scratch);
        Gdi::GdipGetImageGraphicsContext(m_scratch, &m_measuring);
        // Grid fitting changes widths, so the hint must be the same as in Draw, or the measured
        // box would not fit the drawn character.
        Gdi::GdipSetTextRenderingHint(m_measuring, Gdiplus::TextRenderingHintAntiAliasGridFit);
        for (Gdiplus::GpRegion*& region : m_regions)
            Gdi::GdipCreateRegion(&region);
    }

    ~GdiPlusFont() override
    {
        // GDI+ objects must be gone before the shutdown, which runs only if the startup gave a
        // token.
        for (Gdiplus::GpRegion* region : m_regions)
            Gdi::GdipDeleteRegion(region);
        Gdi::GdipDeleteGraphics(m_measuring);
        Gdi::GdipDisposeImage(m_scratch);
        Gdi::GdipDeleteStringFormat(m_format);
        Gdi::GdipDeleteBrush(m_brush);
        Gdi::GdipDeleteFont(m_font);
        Gdi::GdipDeleteFontFamily(m_family);
        if (m_token)
            Gdiplus::GdiplusShutdown(m_token);
    }

    bool IsUsable() const { return m_font && m_brush && m_format && m_measuring && m_regions[1]; }

    float LineHeight() const override
    {
        UINT16 em = 0, ascent = 0, descent = 0;
        Gdi::GdipGetEmHeight(m_family, Gdiplus::FontStyleRegular, &em);
        Gdi::GdipGetCellAscent(m_family, Gdiplus::FontStyleRegular, &ascent);
        Gdi::GdipGetCellDescent(m_family, Gdiplus::FontStyleRegular, &descent);
        // With 2048 units per em, an ascent of 1900 and a descent of 500, a size of 16 gives 16 *
        // 2400 / 2048 = 18.75 pixels. Without an em height the size itself stands for the line.
        return em ? m_pixelsPerEm * (ascent + descent) / em : m_pixelsPerEm;
    }

    Glyph Rasterize(char32_t character) override
    {
        const std::wstring text = ToUtf16(character);

        // The character's box, and where a character that follows it would start.
        std::wstring measured = text + L".";
        // The full stop marks where the next character starts, and keeps a space from being a
        // trailing one, which GDI+ measures as having no width. A surrogate pair moves that stop:
        // the ranges are then {0, 2} and {2, 1} instead of {0, 1} and {1, 1}.
        const std::array<Gdiplus::CharacterRange, 2> ranges{
            {{0, static_cast<INT>(text.size())}, {static_cast<INT>(text.size()), 1}}};
        Gdi::GdipSetStringFormatMeasurableCharacterRanges(m_format, 2, ranges.data());
        const Gdiplus::RectF layout(0, 0, kLayoutExtent, kLayoutExtent);
        Gdiplus::RectF box{}, next{};
        if (Gdi::GdipMeasureCharacterRanges(m_measuring, measured.c_str(), static_cast<INT>(measured.size()), m_font,
                                            layout, m_format, 2, m_regions.data()) != Gdiplus::Ok)
            return {};
        Gdi::GdipGetRegionBounds(m_regions[0], m_measuring, &box);
        Gdi::GdipGetRegionBounds(m_regions[1], m_measuring, &next);

        Glyph glyph;
        glyph.advance = next.X - box.X;

        // Drawn with a margin around the box for overhangs, then cut to the inked pixels.
        const int margin = static_cast<int>(std::ceil(m_pixelsPerEm / 2));
        const int width = static_cast<int>(std::ceil(box.Width)) + 2 * margin;
        const int height = static_cast<int>(std::ceil(std::max(box.Height, LineHeight()))) + 2 * margin;
        // GDI+ indents text within its layout, and subtracting box.X takes that out: at 16 pixels
        // per em the margin is 8, and with a box at 2.5 the layout starts at 5.5, so that the box
        // lands on column 8.
        const std::vector<uint8_t> alpha = Draw(text, {-box.X + margin, static_cast<float>(margin)}, width, height);
        Crop(alpha, width, height, margin, glyph);
        return glyph;
    }

private:
    /// The coverage of `text` drawn at `origin` into a bitmap of that size, top row first.
    std::vector<uint8_t> Draw(const std::wstring& text, Gdiplus::PointF origin, int width, int height) const
    {
        std::vector<uint8_t> alpha;
        Gdiplus::GpBitmap* bitmap = nullptr;
        Gdiplus::GpGraphics* graphics = nullptr;
        if (Gdi::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok)
            return alpha;
        if (Gdi::GdipGetImageGraphicsContext(bitmap, &graphics) == Gdiplus::Ok)
        {
            Gdi::GdipGraphicsClear(graphics, 0);
            Gdi::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
            const Gdiplus::RectF layout(origin.X, origin.Y, kLayoutExtent, kLayoutExtent);
            Gdi::GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), m_font, &layout, m_format,
                                m_brush);
            // GDI+ may put drawing off, so it is finished before the pixels are read.
            Gdi::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
            Gdi::GdipDeleteGraphics(graphics);

            const Gdiplus::GpRect whole(0, 0, width, height);
            Gdiplus::BitmapData data{};
            if (Gdi::GdipBitmapLockBits(bitmap, &whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
                Gdiplus::Ok)
            {
                alpha.resize(static_cast<size_t>(width) * height);
                for (int y = 0; y < height; ++y)
                {
                    // Rows are found by Stride, which may differ from width * 4. Alpha is the
                    // fourth byte of a pixel, as this format stores blue first.
                    const auto* row = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
                    for (int x = 0; x < width; ++x)
                        alpha[y * width + x] = row[x * 4 + 3];
                }
                Gdi::GdipBitmapUnlockBits(bitmap, &data);
            }
        }
        Gdi::GdipDisposeImage(bitmap);
        return alpha;
    }

    /// Keeps the rectangle of inked pixels; a bitmap drawn at `margin` from the glyph's origin.
    static void Crop(const std::vector<uint8_t>& alpha, int width, int height, int margin, Glyph& glyph)
    {
        // Start values that the first inked pixel replaces. If `right` is still -1 afterwards
        // there is no ink, as for a space or a failed drawing; such a glyph keeps its advance and
        // gets no coverage.
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height && !alpha.empty(); ++y)
            for (int x = 0; x < width; ++x)
                if (alpha[y * width + x] != 0)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return;

        // With a margin of 8, ink in columns 6 to 14 and rows 12 to 20 gives left -2, top 4, width
        // 9 and height 9; the negative left is an overhang. `top` counts from the top of the
        // layout, not from the baseline.
        glyph.left = left - margin;
        glyph.top = top - margin;
        glyph.width = right - left + 1;
        glyph.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                glyph.coverage.push_back(std::min<int>(alpha[y * width + x], kOpaque));
    }

    float m_pixelsPerEm;
    ULONG_PTR m_token = 0;
    Gdiplus::GpFontFamily* m_family = nullptr;
    Gdiplus::GpFont* m_font = nullptr;
    Gdiplus::GpSolidFill* m_brush = nullptr;
    Gdiplus::GpStringFormat* m_format = nullptr;
    Gdiplus::GpBitmap* m_scratch = nullptr;
    Gdiplus::GpGraphics* m_measuring = nullptr;
    std::array<Gdiplus::GpRegion*, 2> m_regions{};
};

} // namespace

std::unique_ptr<Font> Font::OpenInterfaceFont(float pixelsPerEm)
{
    auto font = std::make_unique<GdiPlusFont>(pixelsPerEm);
    // A font that is not usable is destroyed here, which also undoes its GDI+ startup.
    return font->IsUsable() ? std::move(font) : nullptr;
}

} // namespace Platform
