#include "model/scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/system_error.h"

namespace quanvex {

PrivateScratchFolder::PrivateScratchFolder()
{
    // The old directory is held by a descriptor, so that returning to it works
    // even when it was renamed meanwhile or its path is not readable.
    previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previous_ < 0) {
        problem_ = std::string("the working directory cannot be returned to: ") + SystemErrorText(errno);
        return;
    }
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : temporary) / "quanvex-build-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem_ = "no private folder for the scratch files in " + pattern.substr(0, pattern.rfind('/')) + ": " +
                   SystemErrorText(errno);
        return;
    }
    folder_ = pattern;
    if (::chdir(folder_.c_str()) != 0) {
        problem_ = "the private folder " + folder_.string() + " cannot be entered: " + SystemErrorText(errno);
        std::filesystem::remove_all(folder_, error);
        folder_.clear();
    }
}

PrivateScratchFolder::~PrivateScratchFolder()
{
    if (previous_ < 0)
        return;
    const bool returned = ::fchdir(previous_) == 0;
    ::close(previous_);
    // Without the way back, staying where the scratch files are is safer than
    // taking the folder away under the program's feet.
    if (!folder_.empty() && returned) {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
}

} // namespace quanvex
