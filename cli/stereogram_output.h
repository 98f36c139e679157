// The build command's stereogram of the crystal's face poles:
//
//   quanvex build PATH --stereogram FILE.svg|.pdf|.png [--forms] [--zones] [--net DEG]
//                      [--projection stereographic|equal-area] [--size N] [--background ...]
//
//   auto stereogram = std::make_shared<StereogramOutputRequest>();
//   AddStereogramOptions(*build, *stereogram);
//   ...after building:
//   int code = WriteStereogramOutput(*stereogram, exports, viewChoice, model, rotations);
//
// The sphere is seen as the view options turn the crystal (--along, --front,
// --turn, --clinographic); without them the c axis is at the centre and b to
// the right. The symmetry elements are drawn when the class is known.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/export_options.h"
#include "crystallography/symmetry_operation.h"
#include "model/crystal_model.h"
#include "solid/convex_polytope.h"
#include "view/view_choice.h"

namespace quanvex {

struct StereogramOutputRequest {
    std::string path;
    bool forms = false;
    bool zones = false;
    double netStep = 0;                      // --net DEG (cli/net_output.h); 0 for none
    std::string projection = "stereographic";
};

void AddStereogramOptions(CLI::App& build, StereogramOutputRequest& request);

// Writes the stereogram when one is asked for; ExitDone, or
// ExitOutputNotWritten after one line naming the file.
// twinTurns, of a twin, add the poles of each individual after the first in marks of their own.
int WriteStereogramOutput(const StereogramOutputRequest& request, const ExportRequest& exports, const ViewChoice& choice,
                          const CrystalModel& model, const std::vector<IntMatrix3>* rotations,
                          const std::vector<Mat33>* twinTurns = nullptr);

// The same, printing nothing: "" when written (or none was asked for), else
// the line WriteStereogramOutput prints after "quanvex build: ".
std::string WriteStereogramQuietly(const StereogramOutputRequest& request, const ExportRequest& exports,
                                   const ViewChoice& choice, const CrystalModel& model,
                                   const std::vector<IntMatrix3>* rotations,
                                   const std::vector<Mat33>* twinTurns = nullptr);

} // namespace quanvex
