// The command for shapes from surface energies:
//
//   quanvex wulff [SOURCE] --energy H,K,L=GAMMA ... | --energies FILE
//                 [--cell A,B,C,ALPHA,BETA,GAMMA] [--class S | --space-group S] [--block B]
//                 [--scale S] [--interface H,K,L=GAMMA] [--json] [-o FILE] [the outputs of build]
//
// builds the equilibrium shape (api/wulff.h), prints what `measure` prints of
// it with its surface-energy numbers (or their JSON line), and writes the
// description and every output `build` writes. Exit codes as every command's.
#pragma once

#include "cli/command.h"

namespace quanvex {

Subcommand AddWulffCommand(CLI::App& program);

} // namespace quanvex
