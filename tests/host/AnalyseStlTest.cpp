/*
 * Writes small STL images, binary and text, to a temporary folder and checks the bounds that
 * OSV_AnalyseSTL reads back through the path. Binary and Ascii turn the same facets into either
 * form, and Analyse stores an image and measures it, so one set of expected bounds serves all the
 * forms. Tests spoil the facets or cut the image to reach the infinite and failing cases.
 */
#include "Ostrel/Ostrel.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>

using testing::ElementsAre;

namespace
{

using Facet = std::array<float, 9>;

// Each facet is three corners of x, y and z. The lowest and highest values sit in different
// corners, so a reader that skips a corner or swaps axes gives other bounds.
const std::vector<Facet> kTetrahedron{{-1.5f, 0, 0.1f, 0, 20, 0.1f, 3, -2, 0.1f},
                                      {-1.5f, 0, 0.1f, 3, -2, 0.1f, 0, 0, 700},
                                      {3, -2, 0.1f, 0, 20, 0.1f, 0, 0, 700},
                                      {0, 20, 0.1f, -1.5f, 0, 0.1f, 0, 0, 700}};

// 80 bytes of header, 4 of count and 50 for each facet: 12 of normal, 36 of corners and 2 of
// attributes. The tetrahedron takes 80 + 4 + 4 * 50 = 284 bytes.
std::string Binary(std::string header, const std::vector<Facet>& facets)
{
    const auto bytesOf = [](const auto& value)
    { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); };
    header.resize(80, ' ');
    header += bytesOf(static_cast<uint32_t>(facets.size()));
    for (const Facet& facet : facets)
        header += std::string(12, '\0') + bytesOf(facet) + std::string(2, '\0');
    return header;
}

std::string Ascii(const std::string& firstLine, const std::string& indent, const std::vector<Facet>& facets)
{
    std::string text = firstLine + "\n";
    for (const Facet& facet : facets)
    {
        text += indent + "facet normal 0 0 0\n" + indent + "outer loop";
        // Every third number starts a new vertex line. Six decimals are enough here for exact
        // comparison: 0.1f is written as 0.100000 and reads back as the same float.
        for (size_t i = 0; i < facet.size(); ++i)
            text += (i % 3 == 0 ? "\n" + indent + "vertex " : " ") + std::to_string(facet[i]);
        text += "\n" + indent + "endloop\n" + indent + "endfacet\n";
    }
    return text + "endsolid\n";
}

Ostrel::StlBounds Analyse(const std::string& image)
{
    // Named, so that the folder outlives the call that reads from it. The file name is not ASCII,
    // which puts every image through a wide path.
    const Testing::TempFolder folder;
    return OSV_AnalyseSTL(folder.Write(u"\u90e8\u54c1.stl", image).u16string().c_str());
}

TEST(AnalyseStl, GivesTheSameExactBoundsForEveryFormOfAFile)
{
    // A binary header may begin with "solid" just as a text file does, so that word alone cannot
    // decide the form. The last text starts with a UTF-8 byte order mark.
    for (const std::string& image :
         {Binary("part", kTetrahedron), Binary("solid part", kTetrahedron), Ascii("solid part", "  ", kTetrahedron),
          Ascii("solid part", "\t", kTetrahedron), Ascii("\xEF\xBB\xBFsolid Geh\xC3\xA4use", "", kTetrahedron)})
    {
        const Ostrel::StlBounds bounds = Analyse(image);
        EXPECT_EQ(bounds.failed, 0u);
        EXPECT_THAT(bounds.min, ElementsAre(-1.5f, -2.0f, 0.1f));
        EXPECT_THAT(bounds.max, ElementsAre(3.0f, 20.0f, 700.0f));
    }
}

TEST(AnalyseStl, GivesAnInfiniteSideWhereACoordinateIsInfinite)
{
    std::vector<Facet> far = kTetrahedron;
    // Index 6 is the third corner's x and index 8 its z. The other sides must keep their finite
    // bounds.
    far[1][6] = -INFINITY;
    far[2][8] = INFINITY;
    // Numbers beyond the range of a float read as infinite.
    std::string beyond = Ascii("solid", "", kTetrahedron);
    // The second search runs after the first replacement, so its position fits the text that is by
    // then 4 characters shorter.
    beyond.replace(beyond.find("-1.500000"), 9, "-1e39").replace(beyond.find("700.000000"), 10, "1e39");

    for (const Ostrel::StlBounds& bounds :
         {Analyse(Binary("part", far)), Analyse(Ascii("solid", "", far)), Analyse(beyond)})
    {
        EXPECT_EQ(bounds.failed, 0u);
        EXPECT_THAT(bounds.min, ElementsAre(-INFINITY, -2.0f, 0.1f));
        EXPECT_THAT(bounds.max, ElementsAre(3.0f, 20.0f, INFINITY));
    }
}

TEST(AnalyseStl, OpensOnlyTheFileThatThePathNames)
{
    // The UTF-8 bytes of "Stück" read in a single-byte code page spell "StÃ¼ck", a name of its own.
    const Testing::TempFolder folder;
    // Only the misread name exists at first, so opening the proper name must fail rather than fall
    // back to it.
    folder.Write(u"St\u00C3\u00BCck.stl", Binary("part", kTetrahedron));
    EXPECT_EQ(OSV_AnalyseSTL((folder / u"St\u00FCck.stl").u16string().c_str()).failed, 1u);

    folder.Write(u"St\u00FCck.stl", Binary("part", kTetrahedron));
    EXPECT_EQ(OSV_AnalyseSTL((folder / u"St\u00FCck.stl").u16string().c_str()).failed, 0u);
}

TEST(AnalyseStl, FailsWithZerosForMissingTruncatedAndNaNFiles)
{
    std::vector<Facet> spoilt = kTetrahedron;
    // Comparisons with NaN are false, so a plain minimum and maximum could pass over it without
    // notice; the file has to fail instead.
    spoilt[1][4] = NAN;
    const std::string text = Ascii("solid", "", kTetrahedron);

    // 283 bytes are one short of the whole file, 200 end inside the third facet, and the cut text
    // lacks its last corner.
    for (const Ostrel::StlBounds& bounds :
         {OSV_AnalyseSTL(nullptr), OSV_AnalyseSTL(u"no such file.stl"), Analyse(""),
          Analyse(Binary("part", kTetrahedron).substr(0, 283)), Analyse(Binary("solid", kTetrahedron).substr(0, 200)),
          Analyse(text.substr(0, text.rfind("vertex"))), Analyse(Binary("part", spoilt)),
          Analyse(Ascii("solid", "", spoilt))})
    {
        EXPECT_EQ(bounds.failed, 1u);
        // A failure gives zeros, not the bounds of the facets read before it.
        EXPECT_THAT(bounds.min, ElementsAre(0, 0, 0));
        EXPECT_THAT(bounds.max, ElementsAre(0, 0, 0));
    }
}

} // namespace
