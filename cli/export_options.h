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
//   std::vector<OutputRequest> outputs = ExportOutputs(*exports, view.choice);   // written by api/outputs.h
//
// The view options change no default: without them every picture is the
// start-up picture.
#pragma once

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "api/outputs.h"
#include "export/picture_options.h"
#include "view/view_choice.h"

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

// The picture's options as the options give them.
PictureOptions PictureOptionsOf(const ExportRequest& request);
// --model-size as a number: 0 when not given (ReadViewChoice has checked it).
double ModelSizeOf(const ExportRequest& request);

// Appends a copy of like for each path given (not empty), of its kind.
void AddOutputs(std::vector<OutputRequest>& outputs,
                std::initializer_list<std::pair<OutputKind, const std::string*>> paths, const OutputRequest& like);

// The picture and the models the options ask for, in the order they are
// written, each seen as choice shows it.
std::vector<OutputRequest> ExportOutputs(const ExportRequest& request, const ViewChoice& choice);

} // namespace quanvex
