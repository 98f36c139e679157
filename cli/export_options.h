// The build command's view options (for every picture it writes) and its
// publication pictures and 3D models:
//
//   quanvex build PATH [--turn SPEC] [--along U,V,W | --front H,K,L] [--clinographic]
//       [--mode outline|visible|shaded|colours] [--labels] [--perspective F] [--stereo]
//       [--image FILE.svg|.pdf|.png [--size PX] [--background white|black|none] [--scale-bar]]
//       [--stl FILE] [--obj FILE] [--glb FILE] [--model-size L]
//
//   auto exports = std::make_shared<ExportRequest>();
//   AddExportOptions(*build, *exports);
//   ...after parsing:
//   ViewChoiceResult view = ReadViewChoice(*exports);
//   if (!view.ok()) return UsageError("build", view.problem);
//   int code = WriteExports(*exports, view.choice, model, magnified, startUp, hue);
//
// The view options change no default: without them every picture is the
// start-up picture.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "model/crystal_model.h"
#include "solid/twin_solid.h"
#include "view/view_choice.h"
#include "view/view_settings.h"

namespace quanvex {

struct ExportRequest {
    // How every picture looks.
    std::string turn;
    std::string along;
    std::string front;
    bool clinographic = false;
    std::string mode;
    bool labels = false;
    std::string perspective;
    bool stereo = false;
    // The publication picture.
    std::string imagePath;
    std::optional<int> size;   // none: the format's default
    std::string background = "white";
    bool scaleBar = false;
    CLI::Option* sizeOption = nullptr;         // --size and --background serve --stereogram as well
    CLI::Option* backgroundOption = nullptr;
    // The 3D models.
    std::string stlPath;
    std::string objPath;
    std::string glbPath;
    std::string modelSize;
    bool paperNet = false;   // --net FILE: with no 3D model, --model-size is the folded net's width in mm
};

void AddExportOptions(CLI::App& build, ExportRequest& request);

struct ViewChoiceResult {
    ViewChoice choice;
    std::string problem;   // a usage problem of the view options, or empty
    bool ok() const { return problem.empty(); }
};

// The view the options ask for, or what is wrong with them (a turn list,
// direction, plane or perspective factor that cannot be read, a --model-size
// that is not a length above 0).
ViewChoiceResult ReadViewChoice(const ExportRequest& request);

// Writes the picture and the models asked for, each as WriteOutputFile does.
// Every output is tried: one that cannot be written prints one line naming
// the file and why. The models of a crystal that does not close are not
// written: one line names the open direction. Returns ExitDone, ExitBadInput
// when the crystal does not close, else ExitOutputNotWritten when an output failed.
int WriteExports(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                 bool magnified, const ViewSettings& startUp, float shadeHue);

// The same, printing nothing: the lines WriteExports prints after
// "quanvex build: ", in their order, with the exit code.
struct ExportOutcome {
    int code = 0;
    std::vector<std::string> problems;
};
ExportOutcome WriteExportsQuietly(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                                  bool magnified, const ViewSettings& startUp, float shadeHue);

// The picture and the models of a twin (solid/twin_solid.h) instead of the
// crystal's: the picture shows the twin as the view options turn the crystal
// (--perspective and --stereo are for one crystal). Returns ExitDone, else
// ExitOutputNotWritten after a line for each output that failed.
int WriteTwinExports(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                     const TwinSolid& twin, const ViewSettings& startUp, float shadeHue);
ExportOutcome WriteTwinExportsQuietly(const ExportRequest& request, const ViewChoice& choice, const CrystalModel& model,
                                      const TwinSolid& twin, const ViewSettings& startUp, float shadeHue);

} // namespace quanvex
