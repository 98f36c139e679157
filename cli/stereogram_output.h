// The build command's stereogram of the crystal's face poles:
//
//   quanvex build PATH --stereogram FILE.svg|.pdf|.png [--forms] [--zones] [--net DEG]
//                      [--projection stereographic|equal-area] [--size N] [--background ...]
//
//   auto stereogram = std::make_shared<StereogramOutputRequest>();
//   AddStereogramOptions(*build, *stereogram);
//   std::vector<OutputRequest> outputs = StereogramOutputs(*stereogram, exports, viewChoice);
//
// The sphere is seen as the view options turn the crystal (--along, --front,
// --turn, --clinographic); without them the c axis is at the centre and b to
// the right. The symmetry elements are drawn when the class is known.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/export_options.h"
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

// The stereogram the options ask for, if any, for api/outputs.h to write.
std::vector<OutputRequest> StereogramOutputs(const StereogramOutputRequest& request, const ExportRequest& exports,
                                             const ViewChoice& choice);

} // namespace quanvex
