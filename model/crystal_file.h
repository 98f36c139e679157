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
// or above 100) is reported with the line, and the model is left empty.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/crystal_model.h"
#include "model/load_result.h"
#include "model/text_stream.h"

namespace quanvex {

// Crystal descriptions live in this directory of the working directory.
inline constexpr std::string_view ShapeDirectory = "SHAPE\\";

// One face as the editor holds it; the colour is a real so that the file
// writes it in the same fixed form as the indices.
struct CrystalRow {
    float h = 0, k = 0, l = 0;
    float distance = 0;
    float colour = 0;
};

// Reads ShapeDirectory + name, a bare file name.
LoadResult ReadCrystalFile(CrystalModel& model, std::string_view name);

// Reads the description at a full path ("/home/me/quartz.ind", "examples\\cube.ind").
LoadResult ReadCrystalFileAt(CrystalModel& model, std::string_view path);

// Reads a description from an open stream; fileLabel names it in messages.
// Fills cell, cell texts, axes, faces, colours and planes; leaves the vertex
// table, the corner lists and the presence flags to the construction.
LoadResult ReadCrystalDescription(CrystalModel& model, TextStream& in, const std::string& fileLabel);

// The text of a description, byte for byte as it is written.
std::string CrystalFileText(std::string_view lengthsText, std::string_view anglesText,
                            std::span<const CrystalRow> rows);

// Creates or replaces ShapeDirectory + name as a whole: a failure leaves the
// old file as it was and is reported.
LoadResult WriteCrystalFile(std::string_view name, std::string_view lengthsText,
                            std::string_view anglesText, std::span<const CrystalRow> rows);

// The same at a full path ("/home/me/garnet.ind"), for the batch commands.
LoadResult WriteCrystalFileAt(std::string_view path, std::string_view lengthsText,
                              std::string_view anglesText, std::span<const CrystalRow> rows);

} // namespace quanvex
