// The command that writes the full description of a crystal given by forms:
//
//   quanvex forms SOURCE (--class SYMBOL | --space-group SYMBOL)
//                 [--bfdh N [--centring P|A|B|C|I|F|R]] [--json] [-o TARGET]
//   quanvex forms STRUCTURE.cif --bfdh N [--block NAME] [--json] [-o TARGET]
//
// Each face line of SOURCE stands for its form; TARGET (or standard output)
// receives SOURCE's cell and every face of each form, in the description
// writer's lines. With --bfdh the N forms of largest interplanar spacing among
// the reflections that occur follow: the centring's (with --class, P unless
// --centring says) or the space group's, glides and screws included. A source
// that cannot be read, an unknown symbol or more than 1000 faces: one line on
// standard error, exit 2; a target that cannot be written: exit 1. A cell that
// does not fit the class is a warning on standard error. A structure file
// (cli/habit_source.h) gives the cell and symmetry; --bfdh tells its forms
// in a table (cli/habit_table.h).
#pragma once

#include "cli/command.h"

namespace quanvex {

Subcommand AddFormsCommand(CLI::App& program);

} // namespace quanvex
