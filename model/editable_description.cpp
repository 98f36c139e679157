#include "model/editable_description.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/text_stream.h"
#include "platform/file_system.h"

namespace quanvex {

namespace {

// Lines as the reader counts them: a carriage return ends a line, and so
// does a line feed that follows no carriage return. The end-of-file mark ends
// the text, as it ends the reading.
std::vector<std::string> SplitLines(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Lines first to last (1-based, inclusive), joined by separator.
std::string JoinLines(const std::vector<std::string>& lines, int first, int last, std::string_view separator)
{
    std::string text;
    for (int i = first; i <= last && i <= static_cast<int>(lines.size()); ++i) {
        if (i > first)
            text += separator;
        text += lines[static_cast<std::size_t>(i - 1)];
    }
    return text;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Reads one line as a face: the fields up to the first that cannot be read.
CrystalRow FaceOfLine(const std::string& line)
{
    CrystalRow row = NewEditorRow;
    TextStream in = TextStream::FromMemory(line);
    MillerFace face{row.h, row.k, row.l, row.distance};
    float* const fields[4] = {&face.h, &face.k, &face.l, &face.distance};
    const auto good = [&in] { return in.error() == 0 && !in.lastToken().empty(); };
    int read = 0;
    for (; read < 4; ++read) {
        const float value = ReadReal(in);
        if (!good())
            break;
        *fields[read] = value;
    }
    std::int16_t colour = 0;
    if (read == 4) {
        const std::int32_t value = ReadInteger(in);
        if (good())
            colour = StoredColour(value);
    }
    return EditorRow(face, colour);
}

} // namespace

EditableDescription ReadEditableText(const std::string& bytes, const std::string& fileLabel)
{
    EditableDescription file;
    file.opened = true;
    {
        const auto verdict = std::make_unique<CrystalModel>();
        TextStream in = TextStream::FromMemory(bytes);
        file.reading = ReadCrystalDescription(*verdict, in, fileLabel);
    }
    TextStream in = TextStream::FromMemory(bytes);
    const DescriptionParts parts = ReadDescriptionParts(in, fileLabel);
    const std::vector<std::string> lines = SplitLines(bytes);
    const int lineCount = static_cast<int>(lines.size());

    // The cell: as read, or the lines up to its problem, with the count on
    // the line after them as the editor writes it.
    int countLine = 0;
    if (parts.cellRead) {
        file.cellLines = JoinLines(lines, 1, parts.cellLastLine, "\r\n");
        file.lengthsText = CellLengthsText(parts.cell);
        file.anglesText = CellAnglesText(parts.cell);
        // A count that is missing stands on the line after the cell, as
        // written; one that is no number, where it was found.
        countLine = parts.countRead ? parts.countLine
                                    : parts.fileEnded ? parts.cellLastLine + 1 : parts.stopLine;
    } else {
        const int last = std::max(1, std::min(parts.stopLine, lineCount));
        file.cellLines = JoinLines(lines, 1, last, "\r\n");
        file.lengthsText = JoinLines(lines, 1, last, " ");
        countLine = last + 1;
    }

    // The faces read whole, then the one the reading stopped in with the
    // fields it had, then one face a line.
    std::vector<CrystalRow> rows;
    for (const DescriptionParts::Face& face : parts.faces)
        rows.push_back(EditorRow(face.face, face.colour));
    int nextLine = countLine + 1;
    if (parts.stoppedIn == DescriptionParts::Stage::Face) {
        MillerFace face{NewEditorRow.h, NewEditorRow.k, NewEditorRow.l, NewEditorRow.distance};
        float* const fields[4] = {&face.h, &face.k, &face.l, &face.distance};
        const float* const read[4] = {&parts.partFace.face.h, &parts.partFace.face.k, &parts.partFace.face.l,
                                      &parts.partFace.face.distance};
        for (int f = 0; f < parts.partFields; ++f)
            *fields[f] = *read[f];
        rows.push_back(EditorRow(face, 0));
        nextLine = parts.stopLine + 1;
    }

    const bool countKnown = parts.countRead && parts.count >= 0;
    if (countKnown) {
        file.count = parts.count;
    } else {
        file.count = 0;
        for (int i = nextLine; i <= lineCount; ++i)
            file.count += !IsBlank(lines[static_cast<std::size_t>(i - 1)]);
    }
    const int held = std::min(file.count, MaxFaces);
    for (int i = nextLine; static_cast<int>(rows.size()) < held && i <= lineCount; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i - 1)];
        if (!countKnown && IsBlank(line))
            continue;
        rows.push_back(FaceOfLine(line));
    }
    rows.resize(static_cast<std::size_t>(held), NewEditorRow);
    file.rows = std::move(rows);
    return file;
}

EditableDescription ReadEditableDescription(std::string_view name)
{
    const std::string path = std::string(ShapeDirectory) + std::string(name);
    EditableDescription none;
    // A name that leads elsewhere, a directory, or no file: nothing to keep.
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos || name == "." || name == ".." ||
        !FileExists(path))
        return none;
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in)
        return none;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return none;
    return ReadEditableText(bytes, path);
}

} // namespace quanvex
