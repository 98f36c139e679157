// Crystal descriptions (*.ind): the cell on the first line, the face count on
// the next, then one face per line (h k l distance colour).
//
//   LoadResult result = ReadCrystalFile(model, "QUARTZ.IND");   // SHAPE\QUARTZ.IND
//   if (!result.ok()) show(result.error.Message());  // the model is then empty
//
//   std::vector<CrystalRow> rows = {{1, 0, 0, 1.0f, 12}};
//   LoadResult written = WriteCrystalFile("CUBE.IND", "1.00  1.00  1.00 ",
//                                         "90.00  90.00  90.00 ", rows);
//
// The reader takes the first six number tokens as the cell wherever the line
// ends fall, then the face count and the faces; the rest of the line after the
// last number of each record is skipped. Anything it cannot take (a missing
// file, a malformed or missing number, a degenerate cell, a face count below 0
// or above 100) is reported with the line, and the model is left empty. A
// colour beyond 16 bits keeps its low 16 bits, with a warning naming its line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/crystal_model.h"
#include "model/load_result.h"
#include "model/text_stream.h"

namespace quanvex {

// Crystal descriptions live in this directory of the working directory. A
// viewer opened on a file outside any SHAPE folder takes that file's folder,
// its working directory, as the shape folder: the folder is then "" and names
// stand alone. Every function below that takes a folder takes one of these.
inline constexpr std::string_view ShapeDirectory = "SHAPE\\";

// One face as the editor holds it; the colour is a real so that the file
// writes it in the same fixed form as the indices.
struct CrystalRow {
    float h = 0, k = 0, l = 0;
    float distance = 0;
    float colour = 0;
};

// A colour is stored in 16 bits: a file may hold any whole number, and its
// low 16 bits are kept.
std::int16_t StoredColour(std::int32_t value);

// The unsigned reading of a face's 16-bit colour that the editor shows and writes.
CrystalRow EditorRow(const MillerFace& face, std::int16_t colour);

// How far the numbers of a description could be read, for the reader and for
// an editor that shows what could be read of a refused file. The cell is not
// checked here.
struct DescriptionParts {
    enum class Stage : std::uint8_t { Done, Cell, Count, Face };
    struct Face {
        MillerFace face;
        std::int16_t colour = 0;
    };

    LoadResult result;              // ok, or the first malformed or missing number, or the count refused
    Stage stoppedIn = Stage::Done;  // where that problem stopped the reading
    int stopLine = 0;               // its line
    bool fileEnded = false;         // that problem is the end of the file

    Cell cell;
    bool cellRead = false;          // all six numbers read
    int cellFirstLine = 0, cellLastLine = 0;
    std::int32_t count = 0;
    bool countRead = false;         // read as a whole number (it may still be refused)
    int countLine = 0;
    std::vector<Face> faces;        // the faces read whole, in order
    Face partFace;                  // the face the reading stopped in,
    int partFields = 0;             // with its first partFields fields (h, k, l, distance) read
    LoadError wideColour;           // the first colour beyond 16 bits, reason empty if none
    // The numbers are read one after another whatever the lines: a face line
    // short of its colour takes the next line's first number, and lines after
    // the last face are not read. Both are told here, the first of each kind.
    LoadError faceOverLines;        // the first face whose numbers run over its line
    LoadError linesAfterFaces;      // text after the declared faces
};
DescriptionParts ReadDescriptionParts(TextStream& in, const std::string& fileLabel);

// The cell texts the reader builds from the six cell numbers.
std::string CellLengthsText(const Cell& cell);
std::string CellAnglesText(const Cell& cell);

// Reads folder + name, a bare file name.
LoadResult ReadCrystalFile(CrystalModel& model, std::string_view name, std::string_view folder = ShapeDirectory);

// Reads the description at a full path ("/home/me/quartz.ind", "examples\\cube.ind").
LoadResult ReadCrystalFileAt(CrystalModel& model, std::string_view path);

// Reads a description from an open stream; fileLabel names it in messages.
// Fills cell, cell texts, axes, faces, colours and planes; leaves the vertex
// table, the corner lists and the presence flags to the construction.
// The layout warnings (a face over two lines, lines after the last face) are
// for the commands; the viewer reads such a file as it always has, silently.
enum class LayoutWarnings : std::uint8_t { Told, Unsaid };
LoadResult ReadCrystalDescription(CrystalModel& model, TextStream& in, const std::string& fileLabel,
                                  LayoutWarnings layout = LayoutWarnings::Told);

// The first line as the editor writes it: the lengths text, a blank, the angles text.
std::string CellLine(std::string_view lengthsText, std::string_view anglesText);

// How a description writes its distances: as the editor does, with two
// decimals, or with the decimals each needs to read back as the same 32-bit
// float (two at the least), as descriptions the program writes for its own
// commands do.
enum class DistanceDigits { TwoDecimals, Exact };

// A distance with the decimals it needs to read back as the same float, two
// at the least, right-aligned in width 5 ("1.2345", " 1.00"); one too small
// for nine decimals in the scientific form.
std::string ExactDistanceText(float distance);

// The text of a description, byte for byte as it is written. cellLines is
// what stands before the count, without its last line end: one line as
// CellLine gives it, or the cell lines of a file as the file had them.
std::string CrystalFileText(std::string_view cellLines, std::span<const CrystalRow> rows,
                            DistanceDigits digits = DistanceDigits::TwoDecimals);
std::string CrystalFileText(std::string_view lengthsText, std::string_view anglesText,
                            std::span<const CrystalRow> rows, DistanceDigits digits = DistanceDigits::TwoDecimals);

// Creates or replaces folder + name as WriteOutputFile does (a file as a whole,
// through links, a device in place): a failure leaves the old file as it was
// and is reported.
LoadResult WriteCrystalFile(std::string_view name, std::string_view cellLines, std::span<const CrystalRow> rows,
                            std::string_view folder = ShapeDirectory);
LoadResult WriteCrystalFile(std::string_view name, std::string_view lengthsText,
                            std::string_view anglesText, std::span<const CrystalRow> rows,
                            std::string_view folder = ShapeDirectory);

// The same at a full path ("/home/me/garnet.ind"), for the batch commands,
// named with its letters as given (folder + name matches in any case, as the
// viewer reads its folder).
LoadResult WriteCrystalFileAt(std::string_view path, std::string_view cellLines, std::span<const CrystalRow> rows,
                              DistanceDigits digits = DistanceDigits::TwoDecimals);
LoadResult WriteCrystalFileAt(std::string_view path, std::string_view lengthsText, std::string_view anglesText,
                              std::span<const CrystalRow> rows, DistanceDigits digits = DistanceDigits::TwoDecimals);

} // namespace quanvex
