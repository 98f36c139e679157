/*
 * Writes a finished crystal as text and reads such text back without building the polyhedron
 * again. Writing copies the description from a source stream, adds the model's planes, vertices
 * and corner lists in a memory stream, and replaces the target file only when that text is
 * complete. Reading fills a separate model, which takes the place of the caller's once the whole
 * text has been accepted. The reader finds each number by its place alone, so the order of
 * sections and lines must stay the same on both sides. Faces, vertices and corners are counted
 * from 1.
 */
#include "model/shape_file.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>

#include "model/crystal_file.h"
#include "model/face_planes.h"
#include "platform/output_file.h"

namespace quanvex {

namespace {

constexpr char Tab = '\t';

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, because std::equal reads b for as many characters as a
    // has. The casts keep characters above 127 from reaching toupper as negative values, for which
    // it is undefined.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    // Without the size test the subtraction would wrap around for a text shorter than the ending.
    return text.size() >= ending.size() &&
           SameNameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

// Numbers in the fixed form 7:3, a TAB between each two: a number of -100 or
// less takes 8 columns, and the TAB still keeps it apart from its neighbour.
void WriteTabbedLine(TextStream& target, std::initializer_list<float> values)
{
    bool first = true;
    for (float value : values) {
        if (!first)
            WriteChar(target, Tab);
        WriteReal(target, value, 7, 3);
        first = false;
    }
    WriteLineEnd(target);
}

// The count, the corners and the closing copy. Three columns keep numbers up to
// 99 apart by at least one blank; a line holding a larger corner number gets
// four columns a number, which reads back the same way.
void WriteCornerLine(TextStream& target, const CornerList& list)
{
    const int count = std::min<int>(list.count, MaxCornersPerFace);
    // One width serves the whole line. In three columns the corners 7 and 100 would print as "
    // 7100" and read back as one number; in four they print as "   7 100".
    int width = 3;
    for (int j = 1; j <= count + 1; ++j)
        if (list.corner[j] >= 100)
            width = 4;
    WriteInteger(target, list.count, width);
    for (int j = 1; j <= count + 1; ++j)
        WriteInteger(target, list.corner[j], width);
    WriteLineEnd(target);
}

// Reads a shape file's numbers one after the other and says where the first
// one that does not fit went wrong.
class ShapeReader {
public:
    // The stream is held by reference and must outlive the reader; the label is copied.
    ShapeReader(TextStream& in, std::string_view label) : in_(in), label_(label) {}

    // Names the line the stream stands on now, so a value has to be checked before LineEnd moves
    // past it.
    LoadResult Failure(std::string reason) const
    {
        return LoadResult::Failure(label_, in_.line(), std::move(reason));
    }

    // False (with the reason kept) when the stream took a malformed number.
    bool Real(float& value, const char* what)
    {
        // A malformed token gives 0 and sets the stream's error. At the end of the text a read
        // gives 0 without an error, which is why More is asked before the sections.
        value = ReadReal(in_);
        return Check(what, "a number");
    }
    bool Integer(std::int32_t& value, const char* what)
    {
        value = ReadInteger(in_);
        return Check(what, "a whole number");
    }
    // Whether more text follows; the reason says what is missing when not.
    bool More(std::string what)
    {
        // This is also true for a stream already in error, and the reason would then be
        // overwritten; callers therefore stop at the first false.
        if (!AtEndOfFile(in_))
            return true;
        reason_ = "the file ends before " + std::move(what);
        return false;
    }
    // Passes over whatever follows the numbers on a line, so words such as "  vertices" are not
    // taken for a number.
    void LineEnd() { ReadLineEnd(in_); }
    const std::string& reason() const { return reason_; }

private:
    bool Check(const char* what, const char* expected)
    {
        // The stream's error stays set after the first bad token. A face count of "x1" gives "the
        // face count must be a whole number, found x1".
        if (in_.error() == 0)
            return true;
        reason_ = std::string(what) + " must be " + expected;
        if (!in_.lastToken().empty())
            reason_ += ", found " + in_.lastToken();
        return false;
    }

    TextStream& in_;
    std::string label_;
    std::string reason_;
};

// Reads the sections in the order WriteShapeText writes them. Each count is tested before it is
// narrowed or used as a loop limit, so the loops stay within the stores. On failure fresh is left
// partly filled and the caller discards it.
LoadResult ReadInto(CrystalModel& fresh, ShapeReader& read)
{
    const auto refuse = [&read]() { return read.Failure(read.reason()); };

    Cell& cell = fresh.cell;
    if (!read.More("the cell"))
        return refuse();
    // The order of the pointers is the order of the six numbers in the file.
    for (float* value : {&cell.a, &cell.b, &cell.c, &cell.alpha, &cell.beta, &cell.gamma})
        if (!read.Real(*value, "the cell"))
            return refuse();
    // Tested before LineEnd, so that a refusal names the cell's own line.
    if (CellCheck check = CheckCell(cell); !check.ok())
        return read.Failure(check.reason);
    read.LineEnd();

    // Read in 32 bits and tested before narrowing: 70000 cut to 16 bits would be 4464 and could
    // pass as a valid count. A file that ends here gives 0 faces and is refused below, where the
    // vertex count is missing.
    std::int32_t faceCount = 0;
    if (!read.Integer(faceCount, "the face count"))
        return refuse();
    if (faceCount < 0)
        return read.Failure("the face count is below 0");
    if (faceCount > MaxFaces)
        return read.Failure(std::to_string(faceCount) + " faces, at most " +
                            std::to_string(MaxFaces) + " can be held");
    fresh.faceCount = static_cast<std::int16_t>(faceCount);
    read.LineEnd();

    for (int i = 1; i <= faceCount; ++i) {
        MillerFace& face = fresh.faceList[i];
        std::int32_t colour = 0;
        // The chain stops at the first failure, which keeps that failure's reason, and it reads
        // the numbers from left to right as the file holds them.
        if (!read.More("face " + std::to_string(i)) || !read.Real(face.h, "h") ||
            !read.Real(face.k, "k") || !read.Real(face.l, "l") ||
            !read.Real(face.distance, "the distance") || !read.Integer(colour, "the colour"))
            return refuse();
        // Colours are kept in 16 bits, as the description reader keeps them.
        fresh.faceColour[i] = static_cast<std::int16_t>(colour);
        read.LineEnd();
    }
    read.LineEnd();   // "cartesian hkl:"

    // The planes are taken as written, not worked out again from the indices read above.
    for (int i = 1; i <= faceCount; ++i) {
        FacePlane& plane = fresh.planeList[i];
        if (!read.More("the plane of face " + std::to_string(i)) ||
            !read.Real(plane.nx, "a plane") || !read.Real(plane.ny, "a plane") ||
            !read.Real(plane.nz, "a plane") || !read.Real(plane.distance, "a plane"))
            return refuse();
        read.LineEnd();
    }

    std::int32_t vertexCount = 0;
    if (!read.More("the vertex count") || !read.Integer(vertexCount, "the vertex count"))
        return refuse();
    if (vertexCount < 0)
        return read.Failure("the vertex count is below 0");
    if (vertexCount > MaxVertices)
        return read.Failure(std::to_string(vertexCount) + " vertices, at most " +
                            std::to_string(MaxVertices) + " can be held");
    fresh.vertexCount = static_cast<std::int16_t>(vertexCount);
    read.LineEnd();   // "  vertices"

    for (int v = 1; v <= vertexCount; ++v) {
        Vertex& vertex = fresh.vertexTable[v];
        if (!read.More("vertex " + std::to_string(v)) || !read.Real(vertex.x, "a vertex") ||
            !read.Real(vertex.y, "a vertex") || !read.Real(vertex.z, "a vertex"))
            return refuse();
        read.LineEnd();
    }

    // Set for every face beforehand, because the number of corner lines may be smaller than the
    // face count and only a line with 0 corners clears the flag.
    for (int i = 1; i <= faceCount; ++i)
        fresh.faceVisible[i] = true;

    std::int32_t lineCount = 0;
    if (!read.More("the corner lines") || !read.Integer(lineCount, "the number of corner lines"))
        return refuse();
    if (lineCount < 0 || lineCount > faceCount)
        return read.Failure(std::to_string(lineCount) + " corner lines for " +
                            std::to_string(faceCount) + " faces");
    read.LineEnd();   // "  faces"

    for (int f = 1; f <= lineCount; ++f) {
        CornerList& list = fresh.cornerLists[f];
        std::int32_t count = 0;
        if (!read.More("the corners of face " + std::to_string(f)) ||
            !read.Integer(count, "a corner count"))
            return refuse();
        // Tested before the count is narrowed to 8 bits: 256 would become 0, which stands for a
        // face outside the volume.
        if (count < 0 || count > MaxCornersPerFace)
            return read.Failure("face " + std::to_string(f) + " has " + std::to_string(count) +
                                " corners, at most " + std::to_string(MaxCornersPerFace) +
                                " can be held");
        list.count = static_cast<std::uint8_t>(count);
        if (count == 0) {
            // "  0   outside volume!": the face does not bound the crystal.
            fresh.faceVisible[f] = false;
            list.corner[1] = 0;
        } else {
            // One number more than the count is read, since the first corner is repeated at the
            // end: a triangle is "3 1 2 3 1" with its count.
            for (int j = 1; j <= count + 1; ++j) {
                std::int32_t corner = 0;
                if (!read.Integer(corner, "a corner number"))
                    return refuse();
                // Corner numbers refer to entries of the vertex table, so one outside 1 to
                // vertexCount would point at no vertex that was read.
                if (corner < 1 || corner > vertexCount)
                    return read.Failure("corner " + std::to_string(corner) + " of face " +
                                        std::to_string(f) + " is not one of the " +
                                        std::to_string(vertexCount) + " vertices");
                list.corner[j] = static_cast<std::uint16_t>(corner);
            }
        }
        read.LineEnd();
    }

    // The cell was checked above, so the axes can be computed.
    ComputeCellAxes(fresh);
    return {};
}

} // namespace

std::string ShapeFileName(std::string_view descriptionName)
{
    // The first point decides, not the last: "A.B.IND" gives "A.SHP". A point in a folder part
    // would count too, so the name is passed without its folder.
    const std::size_t point = descriptionName.find('.');
    const std::string_view stem =
        point == std::string_view::npos ? std::string_view{} : descriptionName.substr(0, point + 1);
    return std::string(stem) + "SHP";
}

// Errors of the target are not looked at here. They stay in the stream, and the caller learns of
// them when it closes it.
LoadResult WriteShapeText(const CrystalModel& model, TextStream& source,
                          std::string_view sourceLabel, TextStream& target)
{
    const std::string label(sourceLabel);
    if (source.error() != 0)
        return LoadResult::Failure(label, 0, "cannot be opened");

    // Copied as text rather than as numbers, so the digits stay as they were typed. ReadText stops
    // at MaxTextLength characters, and ReadLineEnd then drops the rest of a longer line.
    WriteText(target, ReadText(source, MaxTextLength));
    ReadLineEnd(source);
    WriteLineEnd(target);

    // The copied part and the sections after it must describe the same faces;
    // a description changed on the disk since it was loaded would not read back.
    const std::int32_t copiedCount = ReadInteger(source);
    if (source.error() != 0)
        return LoadResult::Failure(label, 2, "the face count must be a whole number");
    if (copiedCount != model.faceCount)
        return LoadResult::Failure(label, 2,
                                   "the file has " + std::to_string(copiedCount) + " faces now, " +
                                       std::to_string(model.faceCount) + " when it was loaded");
    ReadLineEnd(source);
    WriteInteger(target, copiedCount, 0);
    WriteLineEnd(target);

    for (int i = 1; i <= copiedCount; ++i) {
        if (AtEndOfFile(source))
            return LoadResult::Failure(label, i + 2, "the file ends before face " +
                                                         std::to_string(i));
        WriteText(target, ReadText(source, MaxTextLength));
        ReadLineEnd(source);
        WriteLineEnd(target);
    }
    if (source.error() != 0)
        return LoadResult::Failure(label, source.line(), "cannot be read");

    WriteText(target, "cartesian hkl:");
    WriteLineEnd(target);
    // The count test above makes these planes as many as the face lines just copied, and the
    // reader uses that one count for both.
    for (int i = 1; i <= model.faceCount; ++i) {
        const FacePlane& plane = model.planeList[i];
        WriteTabbedLine(target, {plane.nx, plane.ny, plane.nz, plane.distance});
    }

    WriteInteger(target, model.vertexCount, 0);
    WriteText(target, "  vertices");
    WriteLineEnd(target);
    for (int v = 1; v <= model.vertexCount; ++v) {
        const Vertex& vertex = model.vertexTable[v];
        WriteTabbedLine(target, {vertex.x, vertex.y, vertex.z});
    }

    WriteInteger(target, copiedCount, 0);
    WriteText(target, "  faces");
    WriteLineEnd(target);
    // A hidden face gets a line as well, because the reader gives the corner line at place f to
    // face f; leaving one out would shift all later faces.
    for (int i = 1; i <= model.faceCount; ++i) {
        if (model.faceVisible[i]) {
            WriteCornerLine(target, model.cornerLists[i]);
        } else {
            // Starts with the number 0, which the reader takes as the corner count before it skips
            // the words.
            WriteText(target, "  0   outside volume!");
            WriteLineEnd(target);
        }
    }
    return {};
}

namespace {

LoadResult WriteShapeFrom(const CrystalModel& model, TextStream& source, std::string_view sourceLabel,
                          std::string_view targetPath, NameMatch match)
{
    // The text is gathered in memory first, so a refused description returns before the target
    // file is touched.
    TextStream target = TextStream::ToMemory();
    LoadResult result = WriteShapeText(model, source, sourceLabel, target);
    source.Close();
    if (!result.ok())
        return result;
    // Close reports any write error the stream has kept since it was made. A memory stream keeps
    // its text after closing, so memoryText still returns it below.
    if (!target.Close())
        return LoadResult::Failure(std::string(targetPath), 0, "could not be written");
    // An empty reason means the file was written.
    if (std::string reason = WriteOutputFile(targetPath, target.memoryText(), match); !reason.empty())
        return LoadResult::Failure(std::string(targetPath), 0, "could not be written: " + reason);
    return result;
}

LoadResult WriteShapeFileMatching(const CrystalModel& model, std::string_view sourcePath, std::string_view targetPath,
                                  NameMatch match)
{
    // A source that cannot be opened is not tested here: the stream carries the error, and
    // WriteShapeText refuses it before writing anything.
    TextStream source = TextStream::OpenRead(sourcePath);
    return WriteShapeFrom(model, source, sourcePath, targetPath, match);
}

} // namespace

LoadResult WriteShapeFile(const CrystalModel& model, std::string_view sourcePath, std::string_view targetPath)
{
    return WriteShapeFileMatching(model, sourcePath, targetPath, NameMatch::Exact);
}

LoadResult WriteShapeFileFromText(const CrystalModel& model, std::string_view descriptionText,
                                  std::string_view sourceLabel, std::string_view targetPath)
{
    // The stream gets its own copy of the text; sourceLabel is used in messages only.
    TextStream source = TextStream::FromMemory(std::string(descriptionText));
    return WriteShapeFrom(model, source, sourceLabel, targetPath, NameMatch::Exact);
}

LoadResult WriteShapeFile(const CrystalModel& model, std::string_view folder)
{
    const std::string& open = model.currentFileName;
    if (open.empty())
        return LoadResult::Failure("", 0, "No *.ind file open !");
    // A name without a point always gives "SHP". An open file called just "SHP" would thus be its
    // own target, which the comparison of names below catches though the test for the ending does
    // not.
    const std::string name = ShapeFileName(open);
    // A shape file open now would be both the source and the target.
    if (EndsWithIgnoringCase(open, ".SHP") || SameNameIgnoringCase(open, name))
        return LoadResult::Failure("", 0, "A shape file is open, not an *.ind file !");
    // The viewer's own folder: names match in any case, as it reads them.
    return WriteShapeFileMatching(model, std::string(folder) + open, std::string(folder) + name, NameMatch::AnyCase);
}

// On every failure the caller's model is emptied, its file name included if Clear resets that; on
// success it is replaced as a whole.
LoadResult ReadShapeText(CrystalModel& model, TextStream& in, std::string_view label)
{
    if (in.error() != 0) {
        model.Clear();
        return LoadResult::Failure(std::string(label), 0, "cannot be opened", in.systemError());
    }
    // The file is read into a model of its own, so that a refused file leaves
    // nothing of itself behind and no store is written past its end.
    auto fresh = std::make_unique<CrystalModel>();
    ShapeReader read(in, label);
    LoadResult result = ReadInto(*fresh, read);
    if (!result.ok()) {
        model.Clear();
        return result;
    }
    // These three are not in the file. They must be moved over before the assignment below, which
    // replaces every member of the model, and only after success, since fresh is thrown away
    // otherwise.
    fresh->currentFileName = std::move(model.currentFileName);
    fresh->cellLengthsText = std::move(model.cellLengthsText);
    fresh->cellAnglesText = std::move(model.cellAnglesText);
    model = std::move(*fresh);
    return result;
}

LoadResult ReadShapeFileAt(CrystalModel& model, std::string_view path)
{
    TextStream in = TextStream::OpenRead(path);
    LoadResult result = ReadShapeText(model, in, path);
    in.Close();
    return result;
}

LoadResult ReadShapeFile(CrystalModel& model, std::string_view name, std::string_view folder)
{
    // The two parts are joined as they stand, so folder has to end with its separator.
    return ReadShapeFileAt(model, std::string(folder) + std::string(name));
}

bool IsShapeFilePath(std::string_view path)
{
    // Just these two spellings count, so "CUBE.Shp" gives false.
    return path.ends_with(".shp") || path.ends_with(".SHP");
}

} // namespace quanvex
