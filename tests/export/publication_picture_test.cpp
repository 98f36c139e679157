// Pictures for reports: SVG, PDF and PNG from the one drawing routine, read
// with the tools people read them with (rsvg-convert, Ghostscript) and parsed.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>

#include "export/publication_picture.h"
#include "model/crystal_builder.h"
#include "model/miller_label.h"
#include "tests/export/flat_geometry.h"
#include "tests/export/run_tool.h"
#include "tests/export/shown_example.h"
#include "tests/model/scratch_directory.h"
#include "view/view_choice.h"

namespace quanvex {
namespace {

using testing::BoxesApart;
using testing::Clinographic;
using testing::InsideConvex;
using testing::OutsideConvex;
using testing::RunTool;
using testing::SpanOf;
using testing::ScratchDirectory;
using testing::Show;
using testing::Shown;

// The faces the viewer would fill: present and turned to it (nx below 0).
int FacesTurnedToTheViewer(const CrystalModel& model)
{
    // Faces are numbered from 1, so the loop runs up to and including faceCount. A face seen
    // edge-on has nx near 0, and the small threshold keeps rounding noise there from counting it;
    // a face with fewer than three corners has no area to fill.
    int count = 0;
    for (int f = 1; f <= model.faceCount; ++f)
        count += model.faceVisible[f] && model.cornerLists[f].count >= 3 && model.planeList[f].nx < -1e-6f;
    return count;
}

// The SVG's drawing without the glyph definitions.
std::string Drawing(const std::string& svg)
{
    // Glyph shapes inside the definitions are paths too, and would be counted as faces or lines if
    // they stayed. The cut starts at the closing tag itself, which matches none of the searches
    // made on the result. An SVG without definitions comes back whole.
    const std::size_t defsEnd = svg.find("</defs>");
    return defsEnd == std::string::npos ? svg : svg.substr(defsEnd);
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The path elements of a drawing: the text of each from "<path " to ">".
std::vector<std::string> Paths(const std::string& drawing)
{
    std::vector<std::string> paths;
    // The space after the tag name keeps longer element names from matching. Each piece stops
    // before its closing bracket, so a style or d attribute found in it belongs to that one
    // element.
    for (std::size_t at = drawing.find("<path "); at != std::string::npos; at = drawing.find("<path ", at + 1))
        paths.push_back(drawing.substr(at, drawing.find('>', at) - at));
    return paths;
}

// Counts elements, not matches: a path that holds the text twice still adds one.
int PathsWith(const std::string& drawing, const std::string& part)
{
    int count = 0;
    for (const std::string& path : Paths(drawing))
        count += path.find(part) != std::string::npos;
    return count;
}

// Stroked paths of one straight line alone, d="M x y L x y ", with the caps
// given: butt for the bars over indices, round for leader lines.
int SingleLines(const std::string& drawing, const std::string& caps)
{
    int count = 0;
    for (const std::string& path : Paths(drawing)) {
        // The leading space keeps the search from stopping at an id attribute, whose last letter
        // is also d. The four characters of the match are skipped below to reach the path data.
        const std::size_t d = path.find(" d=\"");
        if (path.find("stroke:rgb") == std::string::npos || d == std::string::npos ||
            path.find("stroke-linecap:" + caps) == std::string::npos)
            continue;
        // Reading by whitespace swallows the trailing blank of the path data. "M 1 2 L 3 4 " gives
        // six tokens with L at position 3, while a closed polygon gives more and is not counted.
        // The size is compared first, so tokens[3] is read only when it exists.
        std::istringstream words(path.substr(d + 4, path.find('"', d + 4) - d - 4));
        std::vector<std::string> tokens{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        count += tokens.size() == 6 && tokens[0] == "M" && tokens[3] == "L";
    }
    return count;
}

TEST(MillerLabel, BarsNegativeIndicesAndWritesFourForHexagonalAxes)
{
    // Only the first three numbers are written as indices. With four-index labels the third index
    // is worked out as -(h+k): 1 0 1 becomes 1 0 -1 1, and -1 2 0 becomes -1 2 -1 0.
    EXPECT_EQ(LabelText(MillerLabel({1, 0, -1, 1}, false)), "10-1");
    EXPECT_EQ(LabelText(MillerLabel({1, 0, 1, 1}, true)), "10-11");
    EXPECT_EQ(LabelText(MillerLabel({-1, 2, 0, 1}, true)), "-12-10");
    const std::vector<LabelIndex> label = MillerLabel({0, -1, 1, 1}, true);
    ASSERT_EQ(label.size(), 4u);
    EXPECT_TRUE(label[1].overbar);
    // The sign is held in overbar alone; the digits stay unsigned, so whoever draws the label has
    // to add the bar.
    EXPECT_EQ(label[1].digits, "1");
    EXPECT_FALSE(label[2].overbar);
    EXPECT_FALSE(Separated(label));
    // Run together, 1 12 3 would read as 1123, so a label with a two-digit index has to be marked
    // as separated.
    EXPECT_TRUE(Separated(MillerLabel({1, 12, 3, 1}, false)));

    // Four indices need both a = b and gamma = 120. The cases after this one break one condition
    // or both: a cubic cell, a cell with a = 5.0 and b = 5.2, and a cell with three angles of 60.
    EXPECT_TRUE(UsesFourIndices(Cell{4.913f, 4.913f, 5.405f, 90, 90, 120}));
    EXPECT_FALSE(UsesFourIndices(Cell{5.64f, 5.64f, 5.64f, 90, 90, 90}));
    EXPECT_FALSE(UsesFourIndices(Cell{5.0f, 5.2f, 5.4f, 90, 90, 120}));
    EXPECT_FALSE(UsesFourIndices(Cell{5.0f, 5.0f, 5.0f, 60, 60, 60}));   // rhombohedral axes keep three
}

TEST(PublicationPicture, SvgHasOneFilledPolygonPerFaceTurnedToTheViewer)
{
    for (const char* example : {"CUBE.IND", "QUARTZ.IND", "GARNET.IND"})
        for (RenderMode mode : {RenderMode::Solid, RenderMode::Shading, RenderMode::UserColours}) {
            SCOPED_TRACE(std::string(example) + " mode " + std::to_string(static_cast<int>(mode)));
            const Shown shown = Show(example, Clinographic(mode));
            const std::string svg =
                EncodePublicationPicture(*shown.model, shown.view, PictureOptions{}, PictureFormat::Svg);
            const std::string drawing = Drawing(svg);
            // The white paper is painted as a rectangle, not a path.
            EXPECT_EQ(PathsWith(drawing, "fill:rgb"), FacesTurnedToTheViewer(*shown.model));
        }
    // The outline mode fills nothing and dashes the edges behind.
    const Shown outline = Show("CUBE.IND", Clinographic(RenderMode::Transparent));
    const std::string svg = Drawing(EncodePublicationPicture(*outline.model, outline.view, PictureOptions{}, PictureFormat::Svg));
    EXPECT_EQ(PathsWith(svg, "fill:rgb"), 0);
    EXPECT_EQ(PathsWith(svg, "stroke-dasharray"), 3);   // the three edges meeting in the hidden corner
    // All twelve edges are stroked once each: nine solid ones in front and the three dashed ones
    // behind.
    EXPECT_EQ(PathsWith(svg, "stroke:rgb"), 12);
}

TEST(PublicationPicture, LabelsAreWrittenAsGlyphsWithBarsOverNegativeIndices)
{
    // Quartz in hexagonal axes: four digits a label. Seen from the front,
    // 5 faces are turned to the viewer.
    ViewChoice choice;
    choice.front = {{1, 0, 0}};
    choice.labels = true;
    choice.mode = RenderMode::UserColours;
    const Shown shown = Show("QUARTZ.IND", choice);
    const std::string drawing =
        Drawing(EncodePublicationPicture(*shown.model, shown.view, PictureOptions{}, PictureFormat::Svg));
    const int faces = FacesTurnedToTheViewer(*shown.model);
    int digits = 0, bars = 0;
    for (int f = 1; f <= shown.model->faceCount; ++f) {
        // This filter looks at the plane's direction only, while FacesTurnedToTheViewer also asks
        // for presence and three corners. The comparison with 4 * faces below therefore fails if a
        // face turned to the viewer is missing from the model, or if an index has more than one
        // digit.
        if (!(shown.model->planeList[f].nx < -1e-6f))
            continue;
        for (const LabelIndex& index : MillerLabel(shown.model->faceList[f], true)) {
            digits += static_cast<int>(index.digits.size());
            bars += index.overbar;
        }
    }
    // Without this, a view with no faces would let the equalities below pass as 0 = 0.
    EXPECT_GT(faces, 0);
    EXPECT_EQ(digits, 4 * faces);
    // One glyph use stands for one digit. Bars are strokes and add none, but any other text in the
    // picture, such as a scale bar's, would break the equality.
    EXPECT_EQ(Occurrences(drawing, "<use xlink:href=\"#glyph"), digits);
    // Each bar is a short stroked line: one "M x y L x y" path of its own
    // (the faces' outlines are closed polygons). A label outside the crystal
    // has a leader line, drawn twice: on its halo.
    EXPECT_EQ(SingleLines(drawing, "butt"), bars);
    // The layout is computed from the same model, view, options and format as the drawing above,
    // so its labels can be compared with the SVG's lines.
    const PictureLayout layout = LayOutPicture(*shown.model, shown.view, PictureOptions{}, PictureFormat::Svg);
    const auto outside = std::count_if(layout.labels.begin(), layout.labels.end(),
                                       [](const PictureLabel& label) { return label.place == LabelPlace::Outside; });
    EXPECT_EQ(SingleLines(drawing, "round"), 2 * outside);
}

TEST(PublicationPicture, RsvgConvertAndGhostscriptReadThem)
{
    ScratchDirectory here;
    ViewChoice choice = Clinographic(RenderMode::Shading, true);
    const Shown shown = Show("QUARTZ.IND", choice);
    PictureOptions options;
    options.size = 400;
    options.scaleBar = true;
    // An empty string means the file was written; otherwise the string is the error message. The
    // capital extension in the next call checks that the format is chosen without regard to case.
    ASSERT_EQ(WritePublicationPicture(*shown.model, shown.view, options, "quartz.svg"), "");
    ASSERT_EQ(WritePublicationPicture(*shown.model, shown.view, options, "quartz.PDF"), "");

    // The output has to be empty as well as the exit code zero, so a warning from a tool that
    // still succeeds fails the test.
    const auto [rsvg, rsvgSaid] = RunTool("rsvg-convert -o rendered.png quartz.svg");
    EXPECT_EQ(rsvg, 0) << rsvgSaid;
    EXPECT_EQ(rsvgSaid, "");
    EXPECT_TRUE(here.Exists("rendered.png"));

    const auto [gs, gsSaid] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile=pdf.png quartz.PDF");
    EXPECT_EQ(gs, 0) << gsSaid;
    EXPECT_EQ(gsSaid, "");
    EXPECT_TRUE(here.Exists("pdf.png"));
    // The labels and the scale bar are text in the PDF: hkil of quartz's faces.
    const auto [text, words] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- quartz.PDF");
    EXPECT_EQ(text, 0);
    // Bars are drawn as lines and do not reach the extracted text, so 10-10 is searched for as
    // 1010. The word "units" comes from the scale bar.
    for (const char* word : {"1010", "1011", "0110", "units"})
        EXPECT_NE(words.find(word), std::string::npos) << word << "\n" << words;
}

TEST(PublicationPicture, PngTakesTheSizeAndTheBackground)
{
    ScratchDirectory here;
    const Shown shown = Show("QUARTZ.IND", Clinographic(RenderMode::Shading));
    for (const auto& [background, corner] :
         {std::pair{PictureBackground::White, 0xFFFFFFFFu}, std::pair{PictureBackground::Black, 0xFF000000u},
          std::pair{PictureBackground::None, 0x00000000u}}) {
        PictureOptions options;
        options.size = 300;
        options.background = background;
        ASSERT_EQ(WritePublicationPicture(*shown.model, shown.view, options, "quartz.png"), "");
        png_image image{};
        // libpng's simplified reader needs a zeroed structure with its version set before the
        // first call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, "quartz.png"));
        // The size option sets the longer side; the shorter one follows from the crystal's
        // proportions.
        EXPECT_EQ(std::max(image.width, image.height), 300u);
        EXPECT_LT(image.width, image.height);   // quartz stands upright
        // The format has to be set after the header is read, because that step fills in the file's
        // own format, and before PNG_IMAGE_SIZE, which computes the buffer from it.
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        // Packs the top left pixel with red in the lowest byte and alpha in the highest, so
        // 0xFF000000 is opaque black and 0 is fully transparent. Alpha is widened to unsigned
        // first because 255 << 24 does not fit in an int.
        const std::uint32_t first = pixels[0] | pixels[1] << 8 | pixels[2] << 16 | std::uint32_t(pixels[3]) << 24;
        EXPECT_EQ(first, corner);
    }
    EXPECT_EQ(WritePublicationPicture(*shown.model, shown.view, PictureOptions{}, "quartz.gif"),
              "quartz.gif: the name must end in .svg, .pdf or .png");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the reason after the file name open.
    EXPECT_EQ(WritePublicationPicture(*shown.model, shown.view, PictureOptions{}, "missing/quartz.png")
                  .rfind("missing/quartz.png: ", 0),
              0u);
}

TEST(PublicationPicture, AStereoPairStandsSideBySide)
{
    ViewChoice choice = Clinographic(RenderMode::Solid);
    const Shown single = Show("CUBE.IND", choice);
    choice.stereo = true;
    const Shown pair = Show("CUBE.IND", choice);
    const PictureLayout one = LayOutPicture(*single.model, single.view, PictureOptions{}, PictureFormat::Png);
    const PictureLayout two = LayOutPicture(*pair.model, pair.view, PictureOptions{}, PictureFormat::Png);
    EXPECT_EQ(two.width, 1600);
    // Both pictures are scaled to a longest side, so their widths alone cannot be compared. This
    // is two.width / two.height > 2 * one.width / one.height, multiplied out to avoid dividing.
    // For example, 1600 by 700 against 1600 by 1600 gives 2,560,000 > 2,240,000.
    EXPECT_GT(two.width * one.height, 2 * one.width * two.height) << "more than twice as wide for its height";
    const std::string drawing =
        Drawing(EncodePublicationPicture(*pair.model, pair.view, PictureOptions{}, PictureFormat::Svg));
    // The three visible faces of the cube are filled once for each eye.
    EXPECT_EQ(PathsWith(drawing, "fill:rgb"), 6);
}

TEST(PublicationPicture, EveryLabelReadsWholeInItsFaceOrOutsideTheCrystalWithALeader)
{
    // A cube with bevels of three widths and a small corner face: labels at
    // full size, made smaller, and with no room in their faces.
    ScratchDirectory here;
    // The second line gives the number of face lines that follow, ten here. A cube edge lies 1.414
    // from the centre, so a bevel at 1.40 is about 0.03 wide, one at 1.36 about 0.11 and one at
    // 1.32 about 0.19. Changing these distances changes which labels fit and so the counts
    // expected below.
    here.Write("bevels.ind", "1 1 1 90 90 90\r\n10\r\n1 0 0 1 7\r\n-1 0 0 1 7\r\n0 1 0 1 7\r\n0 -1 0 1 7\r\n"
                             "0 0 1 1 7\r\n0 0 -1 1 7\r\n1 1 0 1.40 3\r\n1 0 1 1.32 3\r\n0 1 1 1.36 3\r\n"
                             "1 1 1 1.62 11\r\n");
    auto model = std::make_unique<CrystalModel>();
    ASSERT_TRUE(BuildCrystalAt(*model, "bevels.ind").ok());
    const ViewSettings view = ApplyViewChoice(*model, ViewSettings{}, Clinographic(RenderMode::UserColours, true));
    for (const PictureFormat format : {PictureFormat::Svg, PictureFormat::Png}) {
        SCOPED_TRACE("format " + std::to_string(static_cast<int>(format)));
        const PictureLayout layout = LayOutPicture(*model, view, PictureOptions{}, format);
        // A label that finds no place has to be counted in labelsLeftOut, so no face turned to the
        // viewer goes missing unnoticed.
        EXPECT_EQ(static_cast<int>(layout.labels.size()) + layout.labelsLeftOut, FacesTurnedToTheViewer(*model));
        int full = 0, smaller = 0, outside = 0;
        for (std::size_t i = 0; i < layout.labels.size(); ++i) {
            const PictureLabel& label = layout.labels[i];
            SCOPED_TRACE(label.text);
            EXPECT_EQ(label.text, LabelText(MillerLabel(model->faceList[label.face], false)));
            ASSERT_EQ(label.box.size(), 4u);
            if (label.place == LabelPlace::InFace) {
                for (const FlatPoint& corner : label.box)
                    EXPECT_TRUE(InsideConvex(label.seen, corner));
                // A label inside its face may shrink to 70 percent of the normal size and no
                // further. The 1e-9 allows for rounding, and the same margin decides below whether
                // a label counts as full size or smaller.
                EXPECT_GE(label.fontSize, 0.7 * layout.labelSize - 1e-9);
                EXPECT_LE(label.fontSize, layout.labelSize + 1e-9);
                (label.fontSize < layout.labelSize - 1e-9 ? smaller : full) += 1;
            } else {
                ++outside;
                // Labels outside the crystal are never shrunk.
                EXPECT_DOUBLE_EQ(label.fontSize, layout.labelSize);
                // The box must clear every outline in the picture, not only that of the face it
                // names.
                for (const FlatPolygon& outline : layout.outlines)
                    EXPECT_TRUE(OutsideConvex(outline, label.box));
                // The leader has to start within the visible part of its own face and have some
                // length, or the label could not be traced to its face.
                EXPECT_TRUE(InsideConvex(label.seen, label.leaderFrom));
                EXPECT_GT(std::hypot(label.leaderTo.x - label.leaderFrom.x, label.leaderTo.y - label.leaderFrom.y), 0.0);
            }
            const auto span = SpanOf(label.box);
            EXPECT_TRUE(span.left >= 0 && span.top >= 0 && span.right <= layout.width && span.bottom <= layout.height);
            // Comparing with earlier labels only is enough to check each pair once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_TRUE(BoxesApart(label.box, layout.labels[j].box)) << "overlaps " << layout.labels[j].text;
        }
        EXPECT_GE(full, 3);      // the cube's faces and the wide bevel
        EXPECT_GE(smaller, 1);   // the middle bevel
        EXPECT_GE(outside, 2);   // the narrowest bevel and the corner
    }

    // The pictures read: rsvg-convert draws the SVG, and the PDF holds every label's digits.
    PictureOptions options;
    ASSERT_EQ(WritePublicationPicture(*model, view, options, "bevels.svg"), "");
    ASSERT_EQ(WritePublicationPicture(*model, view, options, "bevels.pdf"), "");
    const auto [rsvg, rsvgSaid] = RunTool("rsvg-convert -o rendered.png bevels.svg");
    EXPECT_EQ(rsvg, 0) << rsvgSaid;
    EXPECT_EQ(rsvgSaid, "");
    const auto [gs, words] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- bevels.pdf");
    EXPECT_EQ(gs, 0) << words;
    // label.text writes a negative index with a minus sign, but the PDF's text holds digits only.
    // The search works while the labelled faces have no negative index, as with this crystal seen
    // from this side.
    for (const PictureLabel& label : LayOutPicture(*model, view, options, PictureFormat::Pdf).labels)
        EXPECT_NE(words.find(label.text), std::string::npos) << label.text << "\n" << words;
}

// The number after name=" in text, or -1.
double Attribute(const std::string& text, const std::string& name)
{
    // Takes the first match, so the name must not also end an earlier attribute in the text. The
    // offset skips the name, the equals sign and the quote, and stod stops at the unit:
    // width="340.157pt" gives 340.157.
    const std::size_t at = text.find(name + "=\"");
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at + name.size() + 2));
}

// Width and height of the picture as its file gives them: the SVG's width and
// height (in points), the PDF's MediaBox, the PNG's header.
std::pair<double, double> FileSides(const std::string& bytes, PictureFormat format)
{
    switch (format) {
    case PictureFormat::Svg: {
        // Starting at the svg tag drops the XML declaration, whose own closing bracket would
        // otherwise end the head too early.
        const std::string svg = bytes.substr(bytes.find("<svg"));
        const std::string head = svg.substr(0, svg.find('>'));
        EXPECT_NE(head.find("width=\"" ), std::string::npos) << head;
        EXPECT_NE(head.find("pt\""), std::string::npos) << "points: " << head;
        return {Attribute(head, "width"), Attribute(head, "height")};
    }
    case PictureFormat::Pdf: {
        // The search text is 11 characters long, so reading starts at the first of the box's four
        // numbers.
        std::istringstream box(bytes.substr(bytes.find("/MediaBox [") + 11));
        double left = 0, bottom = 0, right = 0, top = 0;
        box >> left >> bottom >> right >> top;
        // The sides are differences, since a page box need not begin at the origin.
        return {right - left, top - bottom};
    }
    case PictureFormat::Png: {
        // PNG stores its sizes with the highest byte first: 00 00 06 40 is 1600. The cast to an
        // unsigned byte comes first, because a plain char of 0x80 or more may be negative and
        // would spread its sign over the higher bits.
        const auto big = [&bytes](std::size_t at) {
            return double(std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
                          std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]));
        };
        // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk name come before the
        // width at 16 and the height at 20. The caller must pass at least 24 bytes.
        return {big(16), big(20)};
    }
    }
    return {0, 0};
}

TEST(PublicationPicture, VectorPicturesFitAPageAndPngsAScreenUnlessASizeIsGiven)
{
    ScratchDirectory here;
    const Shown shown = Show("QUARTZ.IND", Clinographic(RenderMode::Shading));
    // 120 / 25.4 * 72 comes to about 340.16 points.
    const double pageFigure = 120.0 / 25.4 * 72.0;   // 120 mm in points
    // A size left empty takes the format's default. A given size is in points for SVG and PDF but
    // in pixels for PNG.
    const struct {
        PictureFormat format;
        std::optional<double> size;
        double longest;
    } cases[] = {{PictureFormat::Svg, std::nullopt, pageFigure}, {PictureFormat::Pdf, std::nullopt, pageFigure},
                 {PictureFormat::Png, std::nullopt, 1600},       {PictureFormat::Svg, 500, 500},
                 {PictureFormat::Pdf, 90, 90},                   {PictureFormat::Png, 300, 300}};
    for (const auto& [format, size, longest] : cases) {
        SCOPED_TRACE("format " + std::to_string(static_cast<int>(format)) + " longest " + std::to_string(longest));
        PictureOptions options;
        options.size = size;
        const auto [width, height] = FileSides(EncodePublicationPicture(*shown.model, shown.view, options, format), format);
        // Quartz stands upright: its height is the longest side.
        EXPECT_LT(width, height);
        // A PNG has whole pixels and must match exactly, while the vector files write their sides
        // as rounded decimals.
        EXPECT_NEAR(height, longest, format == PictureFormat::Png ? 0.0 : 0.001);
    }
    // Ghostscript makes the default PDF a page 120 mm high: 340 pixels at 72 dots an inch.
    ASSERT_EQ(WritePublicationPicture(*shown.model, shown.view, PictureOptions{}, "quartz.pdf"), "");
    const auto [gs, said] = RunTool("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile=page.png quartz.pdf");
    EXPECT_EQ(gs, 0) << said;
    std::ifstream page("page.png", std::ios::binary);
    const std::string rendered{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    // FileSides reads up to byte 23 without checking the length, so this must stop the test first.
    // It also catches a page.png that could not be opened, which reads as empty.
    ASSERT_GT(rendered.size(), 24u);
    // At 72 dots an inch one pixel is one point, and the margin of 1 covers rounding 340.16 to
    // whole pixels.
    EXPECT_NEAR(FileSides(rendered, PictureFormat::Png).second, pageFigure, 1.0);
}

} // namespace
} // namespace quanvex
