#include "model/crystal_file.h"

#include <cstdint>
#include <limits>

#include "model/face_planes.h"
#include "platform/replace_file.h"

namespace quanvex {
namespace {

std::string OpenFailureReason(int code)
{
    switch (code) {
    case ErrorFileNotFound: return "the file does not exist";
    case ErrorPathNotFound: return "its directory does not exist";
    case ErrorAccessDenied: return "the file cannot be read (access denied or not an ordinary file)";
    default: return "the file cannot be read (error " + std::to_string(code) + ")";
    }
}

// A typed name stays inside its directory: no separators, no "." or "..".
bool IsBareName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Takes the numbers of a description one token at a time and remembers the
// first problem, with its line, in the words a user reads.
class NumberReader {
public:
    NumberReader(TextStream& in, const std::string& file) : in_(in), file_(file) {}

    bool Real(float& value, const std::string& what)
    {
        const float read = ReadReal(in_);
        if (!Check(what + " must be a number", what))
            return false;
        value = read;
        return true;
    }

    bool Integer(std::int32_t& value, const std::string& what)
    {
        const std::int32_t read = ReadInteger(in_);
        if (!Check(what + " must be a whole number", what))
            return false;
        value = read;
        return true;
    }

    bool Fail(int line, std::string reason)
    {
        if (result_.ok())
            result_ = LoadResult::Failure(file_, line, std::move(reason));
        return false;
    }

    int line() const { return in_.line(); }
    LoadResult& result() { return result_; }

private:
    bool Check(const std::string& expectation, const std::string& what)
    {
        if (in_.error() != 0)
            return Fail(in_.line(), expectation + ", found " + in_.lastToken());
        // An empty token means the file ended: a missing number is not a zero.
        if (in_.lastToken().empty()) {
            // Lines ended by a line feed alone are read as one line: say so,
            // as such a file is easily made on this system.
            const std::string hint =
                in_.hasBareLineFeeds() ? " (its lines end with LF alone; they must end with CR LF)" : "";
            return Fail(in_.line(), "the file ends where " + what + " was expected" + hint);
        }
        return true;
    }

    TextStream& in_;
    const std::string& file_;
    LoadResult result_;
};

LoadResult Refuse(CrystalModel& model, LoadResult result)
{
    model.Clear();
    return result;
}

} // namespace

LoadResult ReadCrystalDescription(CrystalModel& model, TextStream& in, const std::string& fileLabel)
{
    model.Clear();
    if (in.error() != 0)
        return Refuse(model, LoadResult::Failure(fileLabel, 0, OpenFailureReason(in.error())));

    NumberReader reader(in, fileLabel);
    int cellLine = 0;
    Cell cell;
    float* const cellFields[6] = {&cell.a, &cell.b, &cell.c, &cell.alpha, &cell.beta, &cell.gamma};
    const char* const cellNames[6] = {"the cell edge a", "the cell edge b", "the cell edge c",
                                      "the cell angle alpha", "the cell angle beta",
                                      "the cell angle gamma"};
    for (int i = 0; i < 6; ++i) {
        if (!reader.Real(*cellFields[i], cellNames[i]))
            return Refuse(model, reader.result());
        if (i == 0)
            cellLine = reader.line();
    }
    ReadLineEnd(in);

    model.cell = cell;
    model.cellLengthsText = RealText(cell.a, 4, 2) + " " + RealText(cell.b, 4, 2) + " " + RealText(cell.c, 4, 2);
    model.cellAnglesText =
        RealText(cell.alpha, 5, 2) + " " + RealText(cell.beta, 5, 2) + " " + RealText(cell.gamma, 5, 2);
    const CellCheck check = ComputeCellAxes(model);
    if (!check.ok()) {
        reader.Fail(cellLine, check.reason);
        return Refuse(model, reader.result());
    }

    std::int32_t count = 0;
    if (!reader.Integer(count, "the face count"))
        return Refuse(model, reader.result());
    if (count < 0)
        reader.Fail(reader.line(), "the face count must not be negative, found " + std::to_string(count));
    else if (count > MaxFaces)
        reader.Fail(reader.line(), "the file declares " + std::to_string(count) + " faces; at most " +
                                       std::to_string(MaxFaces) + " are allowed");
    if (!reader.result().ok())
        return Refuse(model, reader.result());
    ReadLineEnd(in);

    for (int i = 1; i <= count; ++i) {
        MillerFace& face = model.faceList[i];
        std::int32_t colour = 0;
        if (!reader.Real(face.h, "h") || !reader.Real(face.k, "k") || !reader.Real(face.l, "l") ||
            !reader.Real(face.distance, "the distance") || !reader.Integer(colour, "colour"))
            return Refuse(model, reader.result());
        if (colour < std::numeric_limits<std::int16_t>::min() || colour > std::numeric_limits<std::int16_t>::max()) {
            reader.Fail(reader.line(), "colour must lie between -32768 and 32767, found " + std::to_string(colour));
            return Refuse(model, reader.result());
        }
        model.faceColour[i] = static_cast<std::int16_t>(colour);
        ReadLineEnd(in);
    }

    model.faceCount = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i)
        FacePlaneFromMiller(model, i);
    return {};
}

LoadResult ReadCrystalFile(CrystalModel& model, std::string_view name)
{
    const std::string path = std::string(ShapeDirectory) + std::string(name);
    if (!IsBareName(name))
        return Refuse(model, LoadResult::Failure(path, 0, "a crystal description is named without a directory"));
    TextStream in = TextStream::OpenRead(path);
    return ReadCrystalDescription(model, in, path);
}

LoadResult ReadCrystalFileAt(CrystalModel& model, std::string_view path)
{
    TextStream in = TextStream::OpenRead(path);
    return ReadCrystalDescription(model, in, std::string(path));
}

std::string CrystalFileText(std::string_view lengthsText, std::string_view anglesText,
                            std::span<const CrystalRow> rows)
{
    TextStream out = TextStream::ToMemory();
    WriteText(out, lengthsText);
    WriteChar(out, ' ');
    WriteText(out, anglesText);
    WriteLineEnd(out);
    WriteInteger(out, static_cast<std::int32_t>(rows.size()), 0);
    WriteLineEnd(out);
    for (const CrystalRow& row : rows) {
        WriteReal(out, row.h, 3, 0);
        WriteChar(out, ' ');
        WriteReal(out, row.k, 3, 0);
        WriteChar(out, ' ');
        WriteReal(out, row.l, 3, 0);
        WriteChar(out, ' ');
        WriteReal(out, row.distance, 5, 2);
        WriteChar(out, ' ');
        WriteReal(out, row.colour, 3, 0);
        WriteLineEnd(out);
    }
    return out.memoryText();
}

LoadResult WriteCrystalFile(std::string_view name, std::string_view lengthsText,
                            std::string_view anglesText, std::span<const CrystalRow> rows)
{
    const std::string path = std::string(ShapeDirectory) + std::string(name);
    if (!IsBareName(name))
        return LoadResult::Failure(path, 0, "a crystal description is named without a directory");
    return WriteCrystalFileAt(path, lengthsText, anglesText, rows);
}

LoadResult WriteCrystalFileAt(std::string_view path, std::string_view lengthsText,
                              std::string_view anglesText, std::span<const CrystalRow> rows)
{
    if (rows.size() > static_cast<std::size_t>(MaxFaces))
        return LoadResult::Failure(std::string(path), 0,
                                   "a crystal has at most " + std::to_string(MaxFaces) + " faces");
    const std::string reason = ReplaceFile(path, CrystalFileText(lengthsText, anglesText, rows));
    if (!reason.empty())
        return LoadResult::Failure(std::string(path), 0, "the file could not be written: " + reason);
    return {};
}

} // namespace quanvex
