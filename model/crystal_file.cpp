/*
 * Reads and writes the text form of a crystal: six cell numbers, a face count, then five numbers
 * for each face. Reading has two stages: ReadDescriptionParts collects numbers, line positions and
 * the first problem without touching a model, and ReadCrystalDescription then checks the cell,
 * fills the model and computes the planes. A read that fails leaves the model empty. Writing
 * composes the whole text in memory and hands it to WriteOutputFile in one piece. Colours are held
 * in 16 signed bits but shown to the editor as unsigned numbers.
 */
#include "model/crystal_file.h"

#include <cstdint>
#include <limits>

#include "model/face_planes.h"
#include "platform/output_file.h"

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
    // A colon is refused because on Windows it can introduce a drive, and a NUL character because
    // it would end the path early wherever it is taken as a C string.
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
        if (!Check(what + " must be a number", what, TooLargeReal))
            return false;
        // The target is assigned only after the check, so a failed read leaves the field at its
        // earlier value.
        value = read;
        return true;
    }

    bool Integer(std::int32_t& value, const std::string& what)
    {
        const std::int32_t read = ReadInteger(in_);
        if (!Check(what + " must be a whole number", what, TooLargeInteger))
            return false;
        value = read;
        return true;
    }

    // Records a problem only while none is held, so a later one cannot replace the first. It
    // returns false in either case, which lets Check report and fail in one statement.
    bool Fail(int line, std::string reason)
    {
        if (result_.ok())
            result_ = LoadResult::Failure(file_, line, std::move(reason));
        return false;
    }

    int line() const { return in_.line(); }
    LoadResult& result() { return result_; }

private:
    // tooLarge tells a number in the right form but beyond what it may hold.
    bool Check(const std::string& expectation, const std::string& what, bool (*tooLarge)(std::string_view))
    {
        // The stream's error is tested before the empty token, so a malformed number is reported
        // with its own text and only an error-free empty token counts as the end of the file.
        if (in_.error() != 0) {
            const std::string& token = in_.lastToken();
            return Fail(in_.line(), (tooLarge(token) ? what + " is too large" : expectation) + ", found " + token);
        }
        // An empty token means the file ended: a missing number is not a zero.
        if (in_.lastToken().empty())
            return Fail(in_.line(), "the file ends where " + what + " was expected");
        return true;
    }

    // Both the stream and the file name are held by reference and must outlive the reader.
    TextStream& in_;
    const std::string& file_;
    LoadResult result_;
};

LoadResult Refuse(CrystalModel& model, LoadResult result)
{
    model.Clear();
    return result;
}

bool FitsSixteenBits(std::int32_t value)
{
    // The range is the signed one, -32768 to 32767. A colour of 40000 therefore counts as not
    // fitting, although its low 16 bits hold it whole.
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

DescriptionParts ReadDescriptionParts(TextStream& in, const std::string& fileLabel)
{
    DescriptionParts parts;
    NumberReader reader(in, fileLabel);
    // Fields and names are paired by index, so a change to the order of one array must be made in
    // the other too.
    float* const cellFields[6] = {&parts.cell.a, &parts.cell.b, &parts.cell.c,
                                  &parts.cell.alpha, &parts.cell.beta, &parts.cell.gamma};
    const char* const cellNames[6] = {"the cell edge a", "the cell edge b", "the cell edge c",
                                      "the cell angle alpha", "the cell angle beta",
                                      "the cell angle gamma"};
    // The first problem ends the reading of numbers: the stream gives only
    // zeros after a malformed one.
    const auto stop = [&](DescriptionParts::Stage stage) {
        parts.stoppedIn = stage;
        parts.result = reader.result();
        parts.stopLine = parts.result.error.line;
        // Tells a description that was cut short from one with a bad number. It is also false for
        // a refused face count, because the count itself is then the last token.
        parts.fileEnded = in.error() == 0 && in.lastToken().empty();
        return parts;
    };
    for (int i = 0; i < 6; ++i) {
        if (!reader.Real(*cellFields[i], cellNames[i]))
            return stop(DescriptionParts::Stage::Cell);
        // The line of the first number is kept because an edge or angle that gives no axes is
        // found only later, when the stream has moved on.
        if (i == 0)
            parts.cellFirstLine = reader.line();
    }
    parts.cellRead = true;
    parts.cellLastLine = reader.line();
    ReadLineEnd(in);

    if (!reader.Integer(parts.count, "the face count"))
        return stop(DescriptionParts::Stage::Count);
    parts.countRead = true;
    parts.countLine = reader.line();
    // The count is checked before a face is read, which bounds the loop below and later the
    // indices into the model's face arrays. Zero is accepted and gives a model without faces,
    // which the build answers with a warning, not an error.
    if (parts.count < 0)
        reader.Fail(reader.line(), "the face count must not be negative, found " + std::to_string(parts.count));
    else if (parts.count > MaxFaces)
        reader.Fail(reader.line(), "the file declares " + std::to_string(parts.count) + " faces; at most " +
                                       std::to_string(MaxFaces) + " are allowed");
    if (!reader.result().ok())
        return stop(DescriptionParts::Stage::Count);
    ReadLineEnd(in);

    int wideColours = 0;
    for (int i = 1; i <= parts.count; ++i) {
        DescriptionParts::Face face;
        float* const fields[4] = {&face.face.h, &face.face.k, &face.face.l, &face.face.distance};
        const char* const names[4] = {"h", "k", "l", "the distance"};
        int firstLine = 0;
        for (int f = 0; f < 4; ++f) {
            if (!reader.Real(*fields[f], names[f])) {
                // The incomplete face is kept apart from parts.faces, with the number of fields
                // that were read. If l is malformed, f is 2, and only h and k in partFace come
                // from the file.
                parts.partFace = face;
                parts.partFields = f;
                return stop(DescriptionParts::Stage::Face);
            }
            if (f == 0)
                firstLine = reader.line();
        }
        std::int32_t colour = 0;
        if (!reader.Integer(colour, "colour")) {
            parts.partFace = face;
            parts.partFields = 4;
            return stop(DescriptionParts::Stage::Face);
        }
        if (reader.line() != firstLine && parts.faceOverLines.reason.empty())
            parts.faceOverLines = LoadError{fileLabel, firstLine,
                                            "the face " + std::to_string(i) +
                                                " has fewer than five numbers (h k l, distance, colour) "
                                                "on its line; the rest are read from line " +
                                                std::to_string(reader.line())};
        face.colour = StoredColour(colour);
        // The counter rises only for colours that do not fit, since && skips the increment
        // otherwise. The first one supplies the message; with three of them the text added at the
        // end says "and 2 later colours likewise".
        if (!FitsSixteenBits(colour) && wideColours++ == 0)
            parts.wideColour = LoadError{fileLabel, reader.line(),
                                         "colour " + std::to_string(colour) +
                                             " does not fit 16 bits; its low 16 bits are kept, " +
                                             std::to_string(face.colour)};
        parts.faces.push_back(face);
        ReadLineEnd(in);
    }
    // Blank lines may follow the faces; anything else is not read.
    while (!AtEndOfFile(in)) {
        // The line number is taken before the text is read, so that the warning points at the line
        // where the unread text begins.
        const int line = in.line();
        const std::string text = ReadText(in);
        // A stream error after the last declared face only ends this search; the faces already
        // read remain valid.
        if (in.error() != 0)
            break;
        // The character 0x1A is the old DOS end-of-file mark, so a line holding just that and
        // blanks counts as blank.
        if (text.find_first_not_of(" \t\x1a") != std::string::npos) {
            parts.linesAfterFaces = LoadError{fileLabel, line,
                                              "the file declares " + std::to_string(parts.count) +
                                                  (parts.count == 1 ? " face" : " faces") +
                                                  "; this line and those after it are not read"};
            break;
        }
        ReadLineEnd(in);
    }
    // One warning names the first such line; the others are counted.
    if (wideColours > 1)
        parts.wideColour.reason += " (and " + std::to_string(wideColours - 1) + " later colour" +
                                   (wideColours > 2 ? "s" : "") + " likewise)";
    return parts;
}

LoadResult ReadCrystalDescription(CrystalModel& model, TextStream& in, const std::string& fileLabel,
                                  LayoutWarnings layout)
{
    model.Clear();
    if (in.error() != 0)
        return Refuse(model, LoadResult::Failure(fileLabel, 0, OpenFailureReason(in.error()), in.systemError()));

    const DescriptionParts parts = ReadDescriptionParts(in, fileLabel);
    if (!parts.cellRead)
        return Refuse(model, parts.result);
    // The cell comes first in the file, so a cell that gives no axes is the
    // first problem even when a later number is wrong as well.
    model.cell = parts.cell;
    model.cellLengthsText = CellLengthsText(parts.cell);
    model.cellAnglesText = CellAnglesText(parts.cell);
    // The cell is taken from the model, so it must be stored there before this call.
    const CellCheck check = ComputeCellAxes(model);
    if (!check.ok())
        return Refuse(model, LoadResult::Failure(fileLabel, parts.cellFirstLine, check.reason));
    if (!parts.result.ok())
        return Refuse(model, parts.result);

    LoadResult result;
    const int count = static_cast<int>(parts.faces.size());
    for (int i = 1; i <= count; ++i) {
        // The vector counts from 0 and the model's face arrays from 1, so face 1 comes from
        // parts.faces[0].
        model.faceList[i] = parts.faces[static_cast<std::size_t>(i - 1)].face;
        model.faceColour[i] = parts.faces[static_cast<std::size_t>(i - 1)].colour;
    }
    model.faceCount = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i)
        FacePlaneFromMiller(model, i);
    // This warning is given whatever the layout setting, because the stored colour differs from
    // the number in the file. The two below concern only how the file is laid out.
    if (!parts.wideColour.reason.empty())
        result.warnings.push_back(parts.wideColour.Message());
    if (layout == LayoutWarnings::Told)
        for (const LoadError* told : {&parts.faceOverLines, &parts.linesAfterFaces})
            if (!told->reason.empty())
                result.warnings.push_back(told->Message());
    return result;
}

std::string CellLengthsText(const Cell& cell)
{
    return RealText(cell.a, 4, 2) + " " + RealText(cell.b, 4, 2) + " " + RealText(cell.c, 4, 2);
}

std::string CellAnglesText(const Cell& cell)
{
    return RealText(cell.alpha, 5, 2) + " " + RealText(cell.beta, 5, 2) + " " + RealText(cell.gamma, 5, 2);
}

LoadResult ReadCrystalFile(CrystalModel& model, std::string_view name, std::string_view folder)
{
    const std::string path = std::string(folder) + std::string(name);
    // The name is checked before anything is opened, so a refused name never reaches the file
    // system. The joined path serves only the message in that case.
    if (!IsBareName(name))
        return Refuse(model, LoadResult::Failure(path, 0, "a crystal description is named without a directory"));
    TextStream in = TextStream::OpenRead(path);
    return ReadCrystalDescription(model, in, path, LayoutWarnings::Unsaid);
}

LoadResult ReadCrystalFileAt(CrystalModel& model, std::string_view path)
{
    TextStream in = TextStream::OpenRead(path);
    return ReadCrystalDescription(model, in, std::string(path));
}

// Returns the shortest fixed form, from two decimals up, that reads back as the same float. For
// 0.125 two decimals do not read back as 0.125, three do, and "0.125" is returned.
std::string ExactDistanceText(float distance)
{
    constexpr int Width = 5;
    constexpr int MostDecimals = 9;   // nine significant digits hold every float from 1 up
    // The formatted text may be padded to the width with blanks, which are removed before it is
    // parsed.
    auto readBack = [](const std::string& text) { return ParseReal(TrimBlanks(text)).value; };
    for (int decimals = 2; decimals <= MostDecimals; ++decimals) {
        std::string text = FormatReal(distance, Width, decimals);
        if (readBack(text) == distance)
            return text;
    }
    // Small distances: the scientific form keeps every digit a float has.
    return TrimBlanks(FormatReal(distance, 26));
}

std::string CrystalFileText(std::string_view cellLines, std::span<const CrystalRow> rows, DistanceDigits digits)
{
    TextStream out = TextStream::ToMemory();
    // The cell text goes out as given and may span several lines, because the reader takes its six
    // numbers across line ends.
    WriteText(out, cellLines);
    WriteLineEnd(out);
    // The count comes from the rows themselves, so it always agrees with the number of face lines
    // that follow.
    WriteInteger(out, static_cast<std::int32_t>(rows.size()), 0);
    WriteLineEnd(out);
    for (const CrystalRow& row : rows) {
        WriteReal(out, row.h, 3, 0);
        // The separate blank keeps neighbouring numbers apart even when a value fills its width,
        // as -10 fills three places.
        WriteChar(out, ' ');
        WriteReal(out, row.k, 3, 0);
        WriteChar(out, ' ');
        WriteReal(out, row.l, 3, 0);
        WriteChar(out, ' ');
        if (digits == DistanceDigits::Exact)
            WriteText(out, ExactDistanceText(row.distance));
        else
            WriteReal(out, row.distance, 5, 2);
        WriteChar(out, ' ');
        WriteReal(out, row.colour, 3, 0);
        WriteLineEnd(out);
    }
    return out.memoryText();
}

std::string CrystalFileText(std::string_view lengthsText, std::string_view anglesText,
                            std::span<const CrystalRow> rows, DistanceDigits digits)
{
    return CrystalFileText(CellLine(lengthsText, anglesText), rows, digits);
}

// The blank between the two texts is needed: without it the third edge and the first angle could
// run together into one token.
std::string CellLine(std::string_view lengthsText, std::string_view anglesText)
{
    return std::string(lengthsText) + ' ' + std::string(anglesText);
}

namespace {

LoadResult WriteCrystalText(std::string_view path, std::string_view cellLines, std::span<const CrystalRow> rows,
                            DistanceDigits digits, NameMatch match)
{
    // The limit is the one the reader enforces, and it is applied before the output file is
    // touched.
    if (rows.size() > static_cast<std::size_t>(MaxFaces))
        return LoadResult::Failure(std::string(path), 0,
                                   "a crystal has at most " + std::to_string(MaxFaces) + " faces");
    // WriteOutputFile answers with the reason for a failure, and an empty reason means the file
    // was written.
    const std::string reason = WriteOutputFile(path, CrystalFileText(cellLines, rows, digits), match);
    if (!reason.empty())
        return LoadResult::Failure(std::string(path), 0, "the file could not be written: " + reason);
    return {};
}

} // namespace

// Distances are written here with two decimals, so 0.125 does not come back unchanged. A caller
// that needs each float preserved uses WriteCrystalFileAt with DistanceDigits::Exact.
LoadResult WriteCrystalFile(std::string_view name, std::string_view cellLines, std::span<const CrystalRow> rows,
                            std::string_view folder)
{
    const std::string path = std::string(folder) + std::string(name);
    if (!IsBareName(name))
        return LoadResult::Failure(path, 0, "a crystal description is named without a directory");
    // The viewer's own folder: names match in any case, as it reads them.
    return WriteCrystalText(path, cellLines, rows, DistanceDigits::TwoDecimals, NameMatch::AnyCase);
}

LoadResult WriteCrystalFileAt(std::string_view path, std::string_view cellLines, std::span<const CrystalRow> rows,
                              DistanceDigits digits)
{
    return WriteCrystalText(path, cellLines, rows, digits, NameMatch::Exact);
}

LoadResult WriteCrystalFileAt(std::string_view path, std::string_view lengthsText, std::string_view anglesText,
                              std::span<const CrystalRow> rows, DistanceDigits digits)
{
    return WriteCrystalFileAt(path, CellLine(lengthsText, anglesText), rows, digits);
}

LoadResult WriteCrystalFile(std::string_view name, std::string_view lengthsText,
                            std::string_view anglesText, std::span<const CrystalRow> rows,
                            std::string_view folder)
{
    return WriteCrystalFile(name, CellLine(lengthsText, anglesText), rows, folder);
}

// Keeps the low 16 bits and reads them as a signed number: 70000 becomes 4464, 40000 becomes
// -25536 and -1 stays -1. The mask is applied to an unsigned value so that negative input has
// well-defined bits.
std::int16_t StoredColour(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

// Undoes the sign that StoredColour may have introduced: a stored -25536 is shown as 40000 again,
// and -1 as 65535. Reading the written number back gives the same 16 bits, and a float holds each
// value up to 65535 exactly.
CrystalRow EditorRow(const MillerFace& face, std::int16_t colour)
{
    // The colour's 16 bits are read as an unsigned number.
    return CrystalRow{face.h, face.k, face.l, face.distance,
                      static_cast<float>(static_cast<std::uint16_t>(colour))};
}

} // namespace quanvex
