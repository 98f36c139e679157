// The build command's paper net, and the one --net option it shares with the
// stereogram:
//
//   quanvex build PATH --net FILE.pdf|.svg [--paper a4|letter|a3] [--model-size MM] [--plain]
//   quanvex build PATH --stereogram FILE --net DEG
//
//   auto net = std::make_shared<NetOutputRequest>();
//   AddNetOptions(*build, *net, stereogram, exports);
//   ...after parsing:
//   if (std::string problem = NetUsageProblem(*net, stereogram); !problem.empty()) return UsageError("build", problem);
//   std::vector<OutputRequest> outputs = NetOutputs(*net, exports);   // written by api/outputs.h
//
// The value of --net decides what it asks for: a number (the whole value
// reads as one) is the step of the stereogram's Wulff net and needs
// --stereogram; anything else names the paper net's file, ending in .pdf or
// .svg in any case. With a paper net and no 3D model, --model-size is the
// folded model's largest width in millimetres; a 3D model and a paper net
// with --model-size in one run is a usage error, their units differing.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/export_options.h"
#include "cli/stereogram_output.h"

namespace quanvex {

struct NetOutputRequest {
    std::string path;            // --net FILE
    std::string netValue;        // what --net was given, for messages
    std::string paper = "a4";
    bool plain = false;
    CLI::Option* paperOption = nullptr;
};

void AddNetOptions(CLI::App& build, NetOutputRequest& request, StereogramOutputRequest& stereogram,
                   ExportRequest& exports);

// What is wrong with the net options as given, or "".
std::string NetUsageProblem(const NetOutputRequest& request, const StereogramOutputRequest& stereogram);

// The paper net the options ask for, if any, for api/outputs.h to write; its
// title is the crystal's name.
std::vector<OutputRequest> NetOutputs(const NetOutputRequest& request, const ExportRequest& exports);

} // namespace quanvex
