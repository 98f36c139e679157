// The crystal API: what a front end does with a crystal — read a source
// (a description, a shape file, a structure file with its block and forms),
// choose its symmetry, expand its forms, predict its habit, build it,
// measure it, twin it, fill it with a structure's atoms (api/atoms.h), and
// write every output by kind. The command line
// (cli/), the Python module (python/) and the workbench sit on it; it prints
// nothing, parses no command line and names no option.
//
//   #include "api/crystal_api.h"
//
//   HeldResult read = ReadHeldCrystal({.path = "quartz.ind", .words = words});   // how messages name options
//   if (!read.ok()) return refuse(read.problem);          // a kind, one line, errno
//   MeasureLine measured = MeasureHeld(read.crystal);     // the line of measure --json
//   OutputRequest picture{.kind = OutputKind::Image, .path = "quartz.png"};
//   picture.view.labels = true;
//   std::vector<Problem> failed = WriteHeld(read.crystal, {&picture, 1}, DefaultViewerStartUp());
//
//   TwinRequestResult law = ReadTwinTexts({{TwinElement::Mirror, "1,1,1"}}, "", twinWords);
//   HeldTwinResult twin = TwinOfHeld(read.crystal, *law.request);
//
// Threads. Every call here may run on many threads at once, on the same
// held crystal or twin or on different ones: a held crystal, twin or request
// is never changed after it is made, each call works on its own copies, and
// no call touches process-wide state — no umask, no locale (numbers are read
// and written without it), no library cache that another thread may be
// using (fonts are kept for the life of the process, never reset), no
// current directory. Two calls that write the same path at once leave one
// whole file of the two, never a mixture: every output is written to a new
// file beside it and renamed over it. The modules (pictures, space groups,
// structure files) are opened once per process by the dynamic loader and
// shared. What is not safe: changing a request or a ViewerStartUp while a
// call that was given it runs.
#pragma once

#include "api/atoms.h"
#include "api/crystal.h"
#include "api/crystal_state.h"
#include "api/outputs.h"
#include "api/problem.h"
#include "api/source.h"
#include "api/twin.h"
#include "api/twin_request.h"
#include "api/wulff.h"
