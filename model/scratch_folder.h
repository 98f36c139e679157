// A private folder for the construction's scratch and dump files (CS_VTX.dat,
// CS_FCS0.dat, CS_FCS1.dat), so that a batch run leaves nothing behind in the
// folder it was started in.
//
//   PrivateScratchFolder scratch;          // the working directory is a fresh folder under TMPDIR
//   if (!scratch.entered()) fail(scratch.problem());
//   LoadResult built = BuildPolyhedron(model);
//                                          // destroyed: back in the old directory, the folder gone
//
// The construction writes its files by bare names into the working directory,
// which is why the folder is entered rather than named. Paths given before
// entering must be absolute or used before it; the program is single-threaded.
#pragma once

#include <filesystem>
#include <string>

namespace quanvex {

class PrivateScratchFolder {
public:
    PrivateScratchFolder();
    ~PrivateScratchFolder();
    PrivateScratchFolder(const PrivateScratchFolder&) = delete;
    PrivateScratchFolder& operator=(const PrivateScratchFolder&) = delete;

    bool entered() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }   // why it could not be entered

private:
    int previous_ = -1;   // the old working directory, held open to return to it
    std::filesystem::path folder_;
    std::string problem_;
};

} // namespace quanvex
