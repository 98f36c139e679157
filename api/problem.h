// What went wrong in a call of the crystal API, as one value that every front
// end words in its own way: the command line as one line on standard error
// and an exit code, Python as an exception, the workbench as a message.
//
//   Problem problem = WriteOutputs(...)[0];
//   if (!problem.ok()) tell(problem.message);                 // one line, naming the file
//   if (problem.kind == ProblemKind::File) errno = problem.error;
//
// A message is one line without a line end and names no command-line option:
// where a request's value is wrong, the caller's own words for its options
// (api/source.h's SourceWords) are used.
#pragma once

#include <string>

namespace quanvex {

enum class ProblemKind {
    None,
    Usage,           // the request itself is wrong: values that do not go together, a value out of range
    BadInput,        // an input that cannot be read or used: a file's content, a crystal that does not close
    File,            // a file that cannot be opened, read or written (error holds errno when known)
    MissingModule,   // a part of the program that is not installed (the picture or space-group module)
};

struct Problem {
    ProblemKind kind = ProblemKind::None;
    std::string message;   // one line
    int error = 0;         // errno of a file that cannot be opened, else 0
    bool ok() const { return kind == ProblemKind::None; }
};

inline Problem UsageProblem(std::string message) { return {ProblemKind::Usage, std::move(message), 0}; }
inline Problem BadInputProblem(std::string message) { return {ProblemKind::BadInput, std::move(message), 0}; }
inline Problem FileProblem(std::string message, int error = 0) { return {ProblemKind::File, std::move(message), error}; }
inline Problem MissingModuleProblem(std::string message) { return {ProblemKind::MissingModule, std::move(message), 0}; }

} // namespace quanvex
