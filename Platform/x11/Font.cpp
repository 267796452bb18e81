/*
 * Finds installed fonts through fontconfig and draws their characters as coverage bitmaps with
 * FreeType. The candidate list is built once for the process and shared by all fonts, while each
 * font opens faces of its own, when a character first needs them. OpenInterfaceFont hands out a
 * font only after its main face has opened, and the metrics rely on that face. Characters missing
 * from it come from later candidates but are set on its baseline.
 */
#include "Platform/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace Platform
{
namespace
{

constexpr const char* kWantedFont = "Segoe UI,Open Sans,sans-serif:weight=80:slant=0:width=100:scalable=true";
constexpr float kSubpixels = 64.0f; ///< FreeType counts in 1/64 pixel.

// Turns a library's release function into a stateless deleter, so that the smart pointers below
// stay the size of a plain one.
template <auto Free>
struct Deleter
{
    void operator()(auto* object) const { Free(object); }
};
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSetDestroy>>;
using Library = std::unique_ptr<FT_LibraryRec_, Deleter<FT_Done_FreeType>>;
using Face = std::unique_ptr<FT_FaceRec_, Deleter<FT_Done_Face>>;

/// An installed face and the characters that it has.
struct Candidate
{
    std::string file;
    int index = 0;
    std::shared_ptr<FcCharSet> characters;
};

/// The installed faces, best match first; each adds characters to those before it.
std::vector<Candidate> FindCandidates()
{
    const std::unique_ptr<FcConfig, Deleter<FcConfigDestroy>> config(FcInitLoadConfigAndFonts());
    const std::unique_ptr<FcPattern, Deleter<FcPatternDestroy>> wanted(
        FcNameParse(reinterpret_cast<const FcChar8*>(kWantedFont)));
    if (!config || !wanted)
        return {};
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    // FcTrue drops faces that add no characters to the better matches before them.
    const FontSet fonts(FcFontSort(config.get(), wanted.get(), FcTrue, nullptr, &result));

    std::vector<Candidate> candidates;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
    {
        FcChar8* file = nullptr;
        FcCharSet* characters = nullptr;
        int index = 0;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        // The file name and the character set belong to the pattern, which goes when this function
        // returns. The name is therefore copied, and the set gets a reference of its own.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch)
            candidates.push_back({reinterpret_cast<char*>(file), index, {FcCharSetCopy(characters), FcCharSetDestroy}});
    }
    return candidates;
}

const std::vector<Candidate>& Candidates()
{
    // The list never changes after this, so the addresses of its elements can serve as keys in
    // each font's map of faces.
    static const std::vector<Candidate> candidates = FindCandidates();
    return candidates;
}

class FreeTypeFont final : public Font
{
public:
    FreeTypeFont(Library library, float pixelsPerEm) : m_library(std::move(library)), m_pixelsPerEm(pixelsPerEm) {}

    /// The face of the first usable candidate that has the character, or null.
    FT_Face FaceFor(char32_t character)
    {
        // Checking the character set first avoids opening files that could not help. A candidate
        // that fails to open is passed over for the next one.
        for (const Candidate& candidate : Candidates())
            if (FcCharSetHasChar(candidate.characters.get(), character))
                if (const FT_Face face = Open(candidate))
                    return face;
        return nullptr;
    }

    bool OpenMainFace()
    {
        // Must succeed before any metric is asked for, as those read the main face without a test.
        m_mainFace = FaceFor(U'A');
        return m_mainFace != nullptr;
    }

    // The descender is negative below the baseline, so subtracting it adds: 2000 and -500 units at
    // 2000 per em and 16 pixels per em give 20 pixels.
    float LineHeight() const override { return ToPixels(m_mainFace->ascender - m_mainFace->descender); }

    Glyph Rasterize(char32_t character) override
    {
        // When no face has the character, the main face draws its glyph for missing ones.
        FT_Face face = FaceFor(character);
        if (!face)
            face = m_mainFace;

        // Text is laid out on whole pixels, so the hinter fits the outlines and their advances to that grid.
        if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT) != 0)
            return {};

        const FT_Bitmap& bitmap = face->glyph->bitmap;
        Glyph glyph;
        glyph.advance = face->glyph->advance.x / kSubpixels;
        glyph.left = face->glyph->bitmap_left;
        // Turns FreeType's height above the baseline into a distance down from the line's top.
        // With an ascent of 16 and a bitmap starting 12 above the baseline, top is 4.
        glyph.top = static_cast<int>(std::round(ToPixels(m_mainFace->ascender))) - face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        // Rows may be padded, so the source advances by the pitch while the coverage is packed to
        // the width.
        for (int y = 0; y < glyph.height; ++y)
            std::copy_n(bitmap.buffer + y * bitmap.pitch, glyph.width, std::back_inserter(glyph.coverage));
        return glyph;
    }

private:
    float ToPixels(int fontUnits) const { return fontUnits * m_pixelsPerEm / m_mainFace->units_per_EM; }

    FT_Face Open(const Candidate& candidate)
    {
        // Inserts an empty entry before trying to open, so a candidate that failed once is not
        // tried again.
        const auto [entry, isNew] = m_faces.try_emplace(&candidate);
        FT_Face face = nullptr;
        if (isNew && FT_New_Face(m_library.get(), candidate.file.c_str(), candidate.index, &face) == 0)
        {
            entry->second.reset(face);
            // With a resolution of 0, FreeType assumes 72 DPI, where a point equals a pixel: 14
            // pixels become 896 units.
            const auto size = static_cast<FT_F26Dot6>(std::round(m_pixelsPerEm * kSubpixels));
            if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, size, 0, 0) != 0)
                entry->second.reset();
        }
        return entry->second.get();
    }

    // Declared before the faces, so that they are closed first. Releasing the library earlier
    // would leave them dangling.
    Library m_library;
    float m_pixelsPerEm;
    std::map<const Candidate*, Face> m_faces; ///< Null for a candidate that could not be used.
    FT_Face m_mainFace = nullptr;
};

} // namespace

std::unique_ptr<Font> Font::OpenInterfaceFont(float pixelsPerEm)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;

    auto font = std::make_unique<FreeTypeFont>(Library(library), pixelsPerEm);
    return font->OpenMainFace() ? std::move(font) : nullptr;
}

} // namespace Platform
