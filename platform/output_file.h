// Writing an output under the name the user gave it, without ever replacing
// what that name stands for.
//
//   std::string reason = WriteOutputFile("cube.stl", bytes);
//   if (!reason.empty()) tell the user "could not write: " + reason;
//
//   OutputTarget target = ResolveOutputTarget("model.obj");  // where it lands
//   WriteOutputFile("SHAPE\\CUBE.SHP", text, NameMatch::AnyCase);   // the viewer's own folder
//
//   if (OutputIdentity("copy.ind") == InputIdentity("cube.ind")) refuse;   // one file by two names
//
// The name is taken with its letters as given: "CUBE.stl" never writes a
// cube.stl that is there. Only the viewer's own folders and files, which the
// program names in capitals, match an existing name in any case (AnyCase).
// A backslash separates folders as a slash does.
//
// What the name stands for decides how the bytes get there:
//  - a symbolic link (or a chain of them, or one that points at a name not
//    there yet) is followed, and what it points at is written as below; the
//    link stays a link;
//  - an ordinary file, or a name not there yet, is written whole: the bytes go
//    to a temporary file in the same directory, flushed to the disk, which
//    then takes the name in one step. On any failure the old file is left as
//    it was and the temporary file is removed. The file keeps its permissions;
//    a new one gets what the umask (or the folder's default access list)
//    leaves of read and write for all, as any created file does. The process
//    umask is never changed, so outputs may be written from many threads;
//  - anything else (a device such as the null device, a named pipe) is opened
//    and written in place: it is never removed or renamed over. A device that
//    refuses the bytes (the full device) is a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quanvex {

struct OutputTarget {
    std::string hostPath;       // the name at the end of any links, on this system
    bool inPlace = false;       // a device, a pipe or a socket: written where it is
    std::string problem;        // why the name cannot be followed (a loop of links); empty if it can
};

// Follows programPath's links to what an output written to it would change.
OutputTarget ResolveOutputTarget(std::string_view programPath, NameMatch match = NameMatch::Exact);

// Empty when the output now holds exactly the bytes; otherwise why it does not.
std::string WriteOutputFile(std::string_view programPath, std::string_view bytes,
                            NameMatch match = NameMatch::Exact);

// One file however it is named: an existing file by its device and inode, a
// name not there yet by its folder's device and inode and the name in it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string entry;   // the name in the folder of a file not there yet; "" for an existing file
    bool operator==(const FileIdentity&) const = default;
};

// The file an output written to programPath would replace or create, through
// links and linked folders. None for a name written in place (a device, a
// pipe), which two outputs may share, and for one that cannot be written (a
// directory, a missing folder, a loop of links): writing it says why.
std::optional<FileIdentity> OutputIdentity(std::string_view programPath, NameMatch match = NameMatch::Exact);

// The ordinary file the program's readers open for programPath (they match
// names in any case), through links; none when it is no ordinary file.
std::optional<FileIdentity> InputIdentity(std::string_view programPath);

} // namespace quanvex
