// Hand-built crystals and helpers shared by the page tests.
#pragma once

#include <initializer_list>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/crystal_model.h"
#include "postscript/postscript_settings.h"
#include "postscript/ps_picture.h"
#include "view/view_settings.h"

namespace quanvex::pagetest {

using Lines = std::vector<std::string>;

struct MemoryPage {
    PsPageResult result;
    std::string text;
    Lines lines;
};


// Splits a page into its lines; every line must end with CR LF.
inline Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF at " << start;
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A fixed clock: 12:30 on 5 June 1996, "(12:30/5.6.1996)".
inline ClockReading FixedClock()
{
    return ClockReading{1996, 6, 5, 12, 30};
}

inline PageHooks FixedHooks()
{
    PageHooks hooks;
    hooks.readClock = [] { return FixedClock(); };
    return hooks;
}

inline int AddVertex(CrystalModel& model, float x, float y, float z)
{
    ++model.vertexCount;
    model.vertexTable[model.vertexCount] = Vertex{x, y, z};
    return model.vertexCount;
}

// Adds a present face with its Miller indices, outward normal, corners and colour.
inline int AddFace(CrystalModel& model, float h, float k, float l, float nx, float ny, float nz,
            std::initializer_list<int> corners, std::int16_t colour = 0)
{
    const int f = ++model.faceCount;
    model.faceList[f] = MillerFace{h, k, l, 2.0f};
    model.planeList[f] = FacePlane{nx, ny, nz, 2.0f};
    model.faceColour[f] = colour;
    model.faceVisible[f] = true;
    CornerList& list = model.cornerLists[f];
    list.count = static_cast<std::uint8_t>(corners.size());
    int k2 = 1;
    for (int corner : corners)
        list.corner[k2++] = static_cast<std::uint16_t>(corner);
    list.corner[k2] = list.corner[1];
    return f;
}

// A cube of edge 4 round the origin, already magnified: vertices 1..8 at
// (+-2, +-2, +-2); faces 1 (-x, front) "-100", 2 (+x, back) "100", 3 (+y)
// "010", 4 (-y) "0-10", 5 (+z, down on screen) "001", 6 (-z) "00-1";
// colours 1 to 6.
inline CrystalModel Cube()
{
    CrystalModel model;
    AddVertex(model, -2, -2, -2);   // 1
    AddVertex(model, -2, 2, -2);    // 2
    AddVertex(model, -2, 2, 2);     // 3
    AddVertex(model, -2, -2, 2);    // 4
    AddVertex(model, 2, -2, -2);    // 5
    AddVertex(model, 2, 2, -2);     // 6
    AddVertex(model, 2, 2, 2);      // 7
    AddVertex(model, 2, -2, 2);     // 8
    AddFace(model, -1, 0, 0, -1, 0, 0, {1, 2, 3, 4}, 1);
    AddFace(model, 1, 0, 0, 1, 0, 0, {5, 8, 7, 6}, 2);
    AddFace(model, 0, 1, 0, 0, 1, 0, {2, 6, 7, 3}, 3);
    AddFace(model, 0, -1, 0, 0, -1, 0, {1, 4, 8, 5}, 4);
    AddFace(model, 0, 0, 1, 0, 0, 1, {4, 3, 7, 8}, 5);
    AddFace(model, 0, 0, -1, 0, 0, -1, {1, 5, 6, 2}, 6);
    return model;
}

// The page in memory with the fixed clock; postScriptOutput is set first.
inline MemoryPage WriteMemoryPage(CrystalModel& model, ViewSettings& view, const PostScriptSettings& settings,
                           int pan = 0, std::size_t capacity = static_cast<std::size_t>(-1))
{
    view.postScriptOutput = true;
    PsWriter writer = PsWriter::InMemory(capacity);
    MemoryPage page;
    page.result = WritePostScriptPage(writer, "PS\\SHAPE.PS", model, view, settings, pan, FixedHooks());
    page.text = writer.text();
    // An abandoned page may end inside a line.
    if (page.result.ok())
        page.lines = SplitLines(page.text);
    return page;
}

// The lines of the picture: after the picture's origin lines, up to the
// "grestore" that ends the picture's save.
inline Lines PictureLines(const Lines& page)
{
    // 3 head lines, the title font, 8 of the shadowed title, 7 of the
    // caption, 3 of the picture's save, origin and font, then the origin line
    // of the offset.
    constexpr std::size_t before = 3 + 1 + 8 + 7 + 3 + 1;
    constexpr std::size_t after = 1 + 1 + 10 + 1 + 10 + 1;
    if (page.size() < before + after)
        return {};
    return Lines(page.begin() + before, page.end() - after);
}

} // namespace quanvex::pagetest
