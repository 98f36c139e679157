// Writing an output under the name the user gave it, without ever replacing
// what that name stands for.
//
//   std::string reason = WriteOutputFile("SHAPE\\CUBE.SHP", text);
//   if (!reason.empty()) tell the user "could not write: " + reason;
//
//   OutputTarget target = ResolveOutputTarget("model.obj");  // where it lands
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

#include <string>
#include <string_view>

namespace quanvex {

struct OutputTarget {
    std::string hostPath;       // the name at the end of any links, on this system
    bool inPlace = false;       // a device, a pipe or a socket: written where it is
    std::string problem;        // why the name cannot be followed (a loop of links); empty if it can
};

// Follows programPath's links to what an output written to it would change.
OutputTarget ResolveOutputTarget(std::string_view programPath);

// Empty when the output now holds exactly the bytes; otherwise why it does not.
std::string WriteOutputFile(std::string_view programPath, std::string_view bytes);

} // namespace quanvex
