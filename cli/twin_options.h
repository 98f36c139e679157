// The twin options of build and measure:
//
//   quanvex build PATH --twin-plane H,K,L | --twin-axis U,V,W[:DEG] ... [--composition H,K,L[:D]]
//
//   auto twin = std::make_shared<TwinOptions>();
//   AddTwinOptions(*build, *twin);
//   ...after parsing:
//   TwinOptionsResult read = ReadTwinOptions(*build, *twin);
//   if (!read.ok()) return UsageError("build", read.problem);
//   if (read.request) ... a twin was asked for
//
// --twin-plane and --twin-axis may be given again and again: each operation
// acts on the individual the one before it made, in the order given, so an
// axis of 120 degrees given twice makes a trilling. --composition makes a
// contact twin of one operation; without it the twin is a penetration twin.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "api/twin_request.h"
#include "model/crystal_model.h"
#include "solid/twin_solid.h"

namespace quanvex {

struct TwinOptions {
    std::vector<std::string> planes;
    std::vector<std::string> axes;
    std::string composition;
    CLI::Option* planeOption = nullptr;
    CLI::Option* axisOption = nullptr;
};

void AddTwinOptions(CLI::App& command, TwinOptions& options);

struct TwinOptionsResult {
    std::optional<TwinRequest> request;   // none when no twin was asked for
    std::string problem;                  // a usage problem, or empty
    bool ok() const { return problem.empty(); }
};

// How the command line names the twin options in messages.
TwinWords CommandLineTwinWords();

TwinOptionsResult ReadTwinOptions(const CLI::App& command, const TwinOptions& options);

// Builds the twin of a built crystal; on a problem prints "PATH: problem" and
// gives nothing. Warnings are printed as "PATH: warning: ...".
std::optional<TwinResult> BuildTwinFor(const std::string& path, const CrystalModel& model, const TwinRequest& request);

} // namespace quanvex
