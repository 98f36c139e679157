#include "export/net_words.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "export/cairo_paint.h"
#include "export/label_placement.h"
#include "model/miller_label.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

constexpr double TitleSize = 3.5;   // mm
constexpr double NoteSize = 2.5;
constexpr double NoteBaseline = NetMargin + TitleSize + 4.0;
constexpr double Shrink = 0.88;      // from one size tried to the next
constexpr double LegendSize = 3.0;
constexpr double LegendLine = 1.45;  // of the legend's size, from one baseline to the next
constexpr double LegendColumnGap = 4.0;
constexpr int MostCandidatesAcross = 48;   // points tried across a face or tab for a word
constexpr double FarthestAside = 80;       // mm: the farthest a word goes from its place on the free paper
constexpr double AsideStep = 1;
constexpr int AsideDirections = 24;

using Box = std::array<double, 4>;   // left, top, right, bottom

// Measures text with cairo's sans-serif, as the PDF draws it.
class Measure {
public:
    Measure()
    {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr_ = cairo_create(surface_);
        UseUnhintedFont(cr_);
    }
    ~Measure()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    double Advance(const std::string& text, double size) { return Extents(text, size).x_advance; }
    double DigitHeight(double size) { return -Extents("0", size).y_bearing; }
    // The ink's top and bottom about the baseline (y down).
    std::array<double, 2> Ink(const std::string& text, double size)
    {
        const cairo_text_extents_t extents = Extents(text, size);
        return {extents.y_bearing, extents.y_bearing + extents.height};
    }

private:
    cairo_text_extents_t Extents(const std::string& text, double size)
    {
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        return extents;
    }
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// A word set with its reference point (its left end on the baseline) at the
// origin, and its ink's box about that point.
struct Shaped {
    SetText set;
    Box box{};
    double Width() const { return box[2] - box[0]; }
    double Height() const { return box[3] - box[1]; }
};

Shaped Moved(Shaped shaped, double x, double y)
{
    for (auto& piece : shaped.set.pieces)
        piece.x += x;
    for (auto& bar : shaped.set.bars) {
        bar[0] += x;
        bar[1] += x;
        bar[2] += y;
    }
    shaped.set.baseline += y;
    shaped.box = {shaped.box[0] + x, shaped.box[1] + y, shaped.box[2] + x, shaped.box[3] + y};
    return shaped;
}

Shaped ShapePlain(Measure& measure, const std::string& text, double size)
{
    Shaped shaped;
    shaped.set.size = size;
    shaped.set.pieces.push_back({text, 0});
    const auto [top, bottom] = measure.Ink(text, size);
    shaped.box = {0, std::min(top, -measure.DigitHeight(size)), measure.Advance(text, size), std::max(bottom, 0.0)};
    return shaped;
}

// "(hkl)", a bar over each negative index, starting at x.
void SetIndices(Measure& measure, const std::vector<LabelIndex>& indices, double size, double x, Shaped& shaped)
{
    const double gap = Separated(indices) ? 0.25 * size : 0.0;
    const double digit = measure.DigitHeight(size);
    double pen = x;
    std::string all = "(";
    shaped.set.pieces.push_back({"(", pen});
    pen += measure.Advance("(", size);
    for (std::size_t n = 0; n < indices.size(); ++n) {
        const double start = pen;
        shaped.set.pieces.push_back({indices[n].digits, pen});
        all += indices[n].digits;
        pen += measure.Advance(indices[n].digits, size);
        if (indices[n].overbar)
            shaped.set.bars.push_back({start + 0.08 * (pen - start), start + 0.92 * (pen - start), -digit - 0.12 * size});
        if (n + 1 < indices.size())
            pen += gap;
    }
    shaped.set.pieces.push_back({")", pen});
    pen += measure.Advance(")", size);
    const auto [top, bottom] = measure.Ink(all + ")", size);
    // A bar's stroke is 0.07 of the size wide about its line.
    const double barTop = shaped.set.bars.empty() ? 0.0 : -digit - 0.12 * size - 0.035 * size;
    shaped.box = {std::min(shaped.box[0], x), std::min({shaped.box[1], top, barTop}), pen, std::max(shaped.box[3], bottom)};
}

Shaped ShapeLabel(Measure& measure, const std::vector<LabelIndex>& indices, double size)
{
    Shaped shaped;
    shaped.set.size = size;
    shaped.box = {0, 0, 0, 0};
    SetIndices(measure, indices, size, 0, shaped);
    return shaped;
}

// "A  (hkl)": a legend's line.
Shaped ShapeLegendLine(Measure& measure, const std::string& letter, const std::vector<LabelIndex>& indices, double size)
{
    Shaped shaped = ShapePlain(measure, letter, size);
    SetIndices(measure, indices, size, shaped.box[2] + measure.Advance("  ", size), shaped);
    return shaped;
}

FlatPolygon Flat(const std::vector<Point2>& polygon)
{
    FlatPolygon flat;
    for (const Point2& p : polygon)
        flat.push_back({p[0], p[1]});
    return flat;
}

FlatPolygon BoxPolygon(const Box& box)
{
    return {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
}

bool BoxesMeet(const Box& a, const Box& b, double gap)
{
    return a[0] < b[2] + gap && b[0] < a[2] + gap && a[1] < b[3] + gap && b[1] < a[3] + gap;
}

Box BoxOfPolygon(const std::vector<Point2>& polygon)
{
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Point2& p : polygon)
        box = {std::min(box[0], p[0]), std::min(box[1], p[1]), std::max(box[2], p[0]), std::max(box[3], p[1])};
    return box;
}

Point2 Centroid(const std::vector<Point2>& polygon)
{
    double area = 0, x = 0, y = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& p = polygon[k];
        const Point2& q = polygon[(k + 1) % polygon.size()];
        const double cross = p[0] * q[1] - q[0] * p[1];
        area += cross;
        x += (p[0] + q[0]) * cross;
        y += (p[1] + q[1]) * cross;
    }
    return {x / (3 * area), y / (3 * area)};
}

// The letters of faces named in a legend: A to Z, then AA, AB, ...
std::string Letter(int n)
{
    std::string letters;
    for (++n; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

// What a page holds so far: the faces and tabs drawn on it, and the words placed.
struct Page {
    Box paper{};                       // where words may go: inside the margins, below the title band
    std::vector<FlatPolygon> areas;    // faces and tabs
    std::vector<Box> areaBoxes;
    std::vector<Box> words;

    bool WordsFree(const Box& box) const
    {
        return std::none_of(words.begin(), words.end(), [&](const Box& word) { return BoxesMeet(word, box, NetWordSpacing); });
    }
    bool PaperFree(const Box& box) const
    {
        if (box[0] < paper[0] || box[1] < paper[1] || box[2] > paper[2] || box[3] > paper[3] || !WordsFree(box))
            return false;
        const FlatPolygon polygon = BoxPolygon(box);
        for (std::size_t k = 0; k < areas.size(); ++k)
            if (BoxesMeet(areaBoxes[k], box, NetWordGap) && ConvexOverlap(areas[k], polygon, NetWordGap))
                return false;
        return true;
    }
};

// Where the shaped word's reference point goes for its ink to lie inside the
// polygon, NetWordGap from its edges and NetWordSpacing from the words of the page, nearest
// to where its box's middle would be at preferred; none when nowhere.
std::optional<Point2> InsideSpot(const Shaped& shaped, const std::vector<Point2>& polygon, const Point2& preferred,
                                 const Page& page)
{
    const Box bounds = BoxOfPolygon(polygon);
    const double roomX = bounds[2] - bounds[0] - shaped.Width() - 2 * NetWordGap;
    const double roomY = bounds[3] - bounds[1] - shaped.Height() - 2 * NetWordGap;
    if (roomX < 0 || roomY < 0)
        return std::nullopt;
    std::vector<Box> near;
    for (const Box& word : page.words)
        if (BoxesMeet(word, bounds, NetWordSpacing))
            near.push_back(word);
    const ConvexInside inside(Flat(polygon));
    const double step = std::max({roomX, roomY, 1e-3}) / MostCandidatesAcross;
    const double halfW = shaped.Width() / 2, halfH = shaped.Height() / 2;
    // Box middles that keep the box inside the polygon's box.
    std::vector<std::pair<double, Point2>> middles;
    for (double x = bounds[0] + NetWordGap + halfW; x <= bounds[2] - NetWordGap - halfW + 1e-9; x += step)
        for (double y = bounds[1] + NetWordGap + halfH; y <= bounds[3] - NetWordGap - halfH + 1e-9; y += step)
            middles.push_back({(x - preferred[0]) * (x - preferred[0]) + (y - preferred[1]) * (y - preferred[1]), Point2{x, y}});
    middles.push_back({0, preferred});
    std::stable_sort(middles.begin(), middles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [farness, middle] : middles) {
        const Box box = {middle[0] - halfW, middle[1] - halfH, middle[0] + halfW, middle[1] + halfH};
        if (inside.Contains(BoxPolygon(box), NetWordGap) &&
            std::none_of(near.begin(), near.end(), [&](const Box& word) { return BoxesMeet(word, box, NetWordSpacing); }))
            return Point2{box[0] - shaped.box[0], box[1] - shaped.box[1]};
    }
    return std::nullopt;
}

// Where the shaped word's reference point goes on the free paper near
// anchor: outside every face and tab, apart from every word; none when
// nowhere within FarthestAside.
std::optional<Point2> AsideSpot(const Shaped& shaped, const Point2& anchor, const Page& page)
{
    constexpr double Pi = 3.14159265358979323846;
    for (double reach = AsideStep; reach <= FarthestAside; reach += AsideStep)
        for (int d = 0; d < AsideDirections; ++d) {
            const double angle = 2 * Pi * d / AsideDirections;
            const double x = anchor[0] + reach * std::cos(angle) - shaped.Width() / 2;
            const double y = anchor[1] + reach * std::sin(angle) - shaped.Height() / 2;
            const Box box = {x, y, x + shaped.Width(), y + shaped.Height()};
            if (page.PaperFree(box))
                return Point2{x - shaped.box[0], y - shaped.box[1]};
        }
    return std::nullopt;
}

// The top left of a free block width by height on the page, looked for from
// the page's bottom left, up and along; none when nowhere.
std::optional<Point2> BlockSpot(double width, double height, const Page& page)
{
    for (double top = page.paper[3] - height; top >= page.paper[1]; top -= 1)
        for (double left = page.paper[0]; left + width <= page.paper[2]; left += 1)
            if (page.PaperFree({left, top, left + width, top + height}))
                return Point2{left, top};
    return std::nullopt;
}

// The point of the box nearest to p.
Point2 NearestOnBox(const Box& box, const Point2& p)
{
    return {std::clamp(p[0], box[0], box[2]), std::clamp(p[1], box[1], box[3])};
}

class Arranger {
public:
    Arranger(const CrystalModel& model, const LaidOutNet& laid) : model_(model), laid_(laid)
    {
        pages_.resize(static_cast<std::size_t>(laid.pages));
        for (Page& page : pages_)
            page.paper = {NetMargin, NetMargin + NetTitleBand, laid.paper.width - NetMargin, laid.paper.height - NetMargin};
        for (std::size_t f = 0; f < laid.net.faces.size(); ++f)
            AddArea(PageOfFace(static_cast<int>(f)), laid.net.faces[f].at);
        for (const NetCut& cut : laid.net.cuts)
            if (cut.hasTab)
                AddArea(PageOfFace(cut.tabFace), {cut.tab.begin(), cut.tab.end()});
    }

    NetWords Arrange(const std::string& name)
    {
        for (int page = 0; page < laid_.pages; ++page)
            Titles(name, page);
        const PaperNet& net = laid_.net;
        for (std::size_t c = 0; c < net.cuts.size(); ++c)
            if (net.cuts[c].hasTab)
                TabNumber(static_cast<int>(c));
        for (std::size_t c = 0; c < net.cuts.size(); ++c) {
            const NetCut& cut = net.cuts[c];
            EdgeNumber(static_cast<int>(c), cut.otherFace, cut.to, cut.from);
            if (!cut.hasTab)
                EdgeNumber(static_cast<int>(c), cut.tabFace, cut.from, cut.to);
        }
        std::vector<std::vector<int>> lettered(pages_.size());
        for (std::size_t f = 0; f < net.faces.size(); ++f)
            if (!FaceLabel(static_cast<int>(f)))
                lettered[static_cast<std::size_t>(PageOfFace(static_cast<int>(f)))].push_back(static_cast<int>(f));
        for (std::size_t page = 0; page < pages_.size(); ++page)
            Legend(static_cast<int>(page), lettered[page]);
        return std::move(words_);
    }

private:
    int PageOfFace(int face) const
    {
        return laid_.pageOfPiece[static_cast<std::size_t>(laid_.net.faces[static_cast<std::size_t>(face)].piece)];
    }
    void AddArea(int page, const std::vector<Point2>& polygon)
    {
        pages_[static_cast<std::size_t>(page)].areas.push_back(Flat(polygon));
        pages_[static_cast<std::size_t>(page)].areaBoxes.push_back(BoxOfPolygon(polygon));
    }
    std::vector<LabelIndex> LabelOf(int face) const
    {
        const int number = laid_.net.faces[static_cast<std::size_t>(face)].face;
        return MillerLabel(model_.faceList[static_cast<std::size_t>(number)], UsesFourIndices(model_.cell));
    }
    NetWord& Place(NetWordKind kind, int page, const Shaped& shaped, const Point2& at)
    {
        const Shaped placed = Moved(shaped, at[0], at[1]);
        NetWord word;
        word.kind = kind;
        word.page = page;
        word.set = placed.set;
        word.box = placed.box;
        pages_[static_cast<std::size_t>(page)].words.push_back(placed.box);
        words_.words.push_back(std::move(word));
        return words_.words.back();
    }
    // The word inside the polygon as large as fits from largest down to the
    // least size; else, when aside, at its largest on the free paper with a
    // leader from anchor. False when it found no room.
    template <typename Shape>
    NetWord* PlaceWord(NetWordKind kind, int page, const Shape& shape, double largest, const std::vector<Point2>& polygon,
                       const std::function<Point2(const Shaped&)>& preferred, bool aside, const Point2& anchor)
    {
        const Page& room = pages_[static_cast<std::size_t>(page)];
        for (double size = largest;; size = std::max(NetSmallestText, size * Shrink)) {
            const Shaped shaped = shape(size);
            if (const std::optional<Point2> at = InsideSpot(shaped, polygon, preferred(shaped), room))
                return &Place(kind, page, shaped, *at);
            if (size <= NetSmallestText)
                break;
        }
        if (!aside)
            return nullptr;
        const Shaped shaped = shape(std::min(largest, NetNumberSize));
        if (const std::optional<Point2> at = AsideSpot(shaped, anchor, room)) {
            NetWord& word = Place(kind, page, shaped, *at);
            word.leader = true;
            word.leaderFrom = anchor;
            word.leaderTo = NearestOnBox(word.box, anchor);
            return &word;
        }
        ++words_.unplaced;
        return nullptr;
    }

    void Titles(const std::string& name, int page)
    {
        std::string line = name + ", largest width " + GeneralNumber(laid_.modelSize) +
                           " mm: cut along solid lines, fold along dashed lines";
        if (laid_.pages > 1)
            line += " (page " + std::to_string(page + 1) + " of " + std::to_string(laid_.pages) + ")";
        Place(NetWordKind::Title, page, ShapePlain(measure_, line, TitleSize), {NetMargin, NetMargin + TitleSize});
        Place(NetWordKind::Title, page,
              ShapePlain(measure_, "The largest width is the largest distance between two corners of the folded model.",
                         NoteSize),
              {NetMargin, NoteBaseline});
    }

    void TabNumber(int c)
    {
        const NetCut& cut = laid_.net.cuts[static_cast<std::size_t>(c)];
        const std::vector<Point2> tab(cut.tab.begin(), cut.tab.end());
        const Point2 middle = Centroid(tab);
        const std::string text = std::to_string(cut.number);
        NetWord* word = PlaceWord(
            NetWordKind::EdgeNumber, PageOfFace(cut.tabFace), [&](double size) { return ShapePlain(measure_, text, size); },
            NetNumberSize, tab, [&](const Shaped&) { return middle; }, true, middle);
        if (word != nullptr) {
            word->cut = c;
            word->face = cut.tabFace;
            word->onTab = true;
        }
    }

    // The number of cut c on face's copy of the edge from -> to (counter-clockwise round the face).
    void EdgeNumber(int c, int face, std::uint32_t from, std::uint32_t to)
    {
        const NetFace& on = laid_.net.faces[static_cast<std::size_t>(face)];
        const auto [p, q] = EdgeOf(on, from, to);
        const double length = std::hypot(q[0] - p[0], q[1] - p[1]);
        const Point2 middle = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2};
        // Inwards: the face runs counter-clockwise seen from outside, clockwise on the page (y down).
        Point2 inwards = {-(q[1] - p[1]) / length, (q[0] - p[0]) / length};
        const Point2 centre = Centroid(on.at);
        if (inwards[0] * (centre[0] - middle[0]) + inwards[1] * (centre[1] - middle[1]) < 0)
            inwards = {-inwards[0], -inwards[1]};
        const std::string text = std::to_string(laid_.net.cuts[static_cast<std::size_t>(c)].number);
        const auto preferred = [&](const Shaped& shaped) {
            // Its box just inside the edge, across the middle.
            const double reach = NetWordGap + 0.1 +
                                 0.5 * (std::abs(inwards[0]) * shaped.Width() + std::abs(inwards[1]) * shaped.Height());
            return Point2{middle[0] + reach * inwards[0], middle[1] + reach * inwards[1]};
        };
        NetWord* word = PlaceWord(
            NetWordKind::EdgeNumber, PageOfFace(face), [&](double size) { return ShapePlain(measure_, text, size); },
            NetNumberSize, on.at, preferred, true, middle);
        if (word != nullptr) {
            word->cut = c;
            word->face = face;
        }
    }

    // False when the face takes a letter instead of its label.
    bool FaceLabel(int f)
    {
        const NetFace& face = laid_.net.faces[static_cast<std::size_t>(f)];
        const std::vector<LabelIndex> label = LabelOf(f);
        const Point2 centre = Centroid(face.at);
        const int page = PageOfFace(f);
        NetWord* word = PlaceWord(
            NetWordKind::FaceLabel, page, [&](double size) { return ShapeLabel(measure_, label, size); }, NetLabelLargest,
            face.at, [&](const Shaped&) { return centre; }, false, centre);
        if (word != nullptr) {
            word->face = f;
            return true;
        }
        const std::string letter = Letter(letters_++);
        word = PlaceWord(
            NetWordKind::FaceLetter, page, [&](double size) { return ShapePlain(measure_, letter, size); }, NetNumberSize,
            face.at, [&](const Shaped&) { return centre; }, true, centre);
        if (word != nullptr)
            word->face = f;
        return false;
    }

    // The legend of the page's lettered faces: a block of lines on the free
    // paper, in as few columns as find room, else line by line.
    void Legend(int page, const std::vector<int>& faces)
    {
        if (faces.empty())
            return;
        Page& room = pages_[static_cast<std::size_t>(page)];
        std::vector<Shaped> lines;
        for (int f : faces) {
            const auto found = std::find_if(words_.words.begin(), words_.words.end(), [&](const NetWord& word) {
                return word.kind == NetWordKind::FaceLetter && word.face == f;
            });
            const std::string letter = found == words_.words.end() ? "?" : found->set.pieces.front().text;
            lines.push_back(ShapeLegendLine(measure_, letter, LabelOf(f), LegendSize));
        }
        double widest = 0, tallest = 0;
        for (const Shaped& line : lines) {
            widest = std::max(widest, line.Width());
            tallest = std::max(tallest, line.Height());
        }
        const double step = std::max(LegendLine * LegendSize, tallest + NetWordSpacing);
        for (std::size_t columns = 1; columns <= lines.size(); ++columns) {
            const std::size_t rows = (lines.size() + columns - 1) / columns;
            const double width = static_cast<double>(columns) * widest + static_cast<double>(columns - 1) * LegendColumnGap;
            const double height = static_cast<double>(rows - 1) * step + tallest;
            if (const std::optional<Point2> at = BlockSpot(width, height, room)) {
                for (std::size_t n = 0; n < lines.size(); ++n) {
                    const double x = (*at)[0] + static_cast<double>(n / rows) * (widest + LegendColumnGap);
                    const double y = (*at)[1] + static_cast<double>(n % rows) * step - lines[n].box[1];
                    Place(NetWordKind::Legend, page, lines[n], {x - lines[n].box[0], y}).face = faces[n];
                }
                return;
            }
            if (rows == 1)
                break;
        }
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (const std::optional<Point2> at = BlockSpot(lines[n].Width(), lines[n].Height(), room))
                Place(NetWordKind::Legend, page, lines[n], {(*at)[0] - lines[n].box[0], (*at)[1] - lines[n].box[1]}).face = faces[n];
            else
                ++words_.unplaced;
        }
    }

    const CrystalModel& model_;
    const LaidOutNet& laid_;
    Measure measure_;
    std::vector<Page> pages_;
    NetWords words_;
    int letters_ = 0;
};

} // namespace

NetWords ArrangeNetWords(const CrystalModel& model, const LaidOutNet& laid, const std::string& name)
{
    return Arranger(model, laid).Arrange(name);
}

} // namespace quanvex
