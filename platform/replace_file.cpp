#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace quanvex {

namespace {

std::string SystemReason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes every byte, going on after short writes and interruptions.
bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string ReplaceFile(std::string_view programPath, std::string_view bytes)
{
    const std::string target = HostPath(programPath);
    // The temporary file must lie in the target's directory, or the final
    // rename could cross file systems and stop being a single step.
    std::string temporary = target + ".tmp-XXXXXX";
    int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return SystemReason("cannot create a file there");

    std::string reason;
    if (!WriteAll(descriptor, bytes))
        reason = SystemReason("writing failed");
    else if (::fsync(descriptor) != 0)
        reason = SystemReason("writing failed");
    // The file keeps its permissions; a new one gets those of any created
    // file, not mkstemp's owner-only ones.
    mode_t mode = 0;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (reason.empty() && ::fchmod(descriptor, mode) != 0)
        reason = SystemReason("cannot set its permissions");
    if (::close(descriptor) != 0 && reason.empty())
        reason = SystemReason("writing failed");
    if (reason.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        reason = SystemReason("cannot replace the file");
    if (!reason.empty())
        ::unlink(temporary.c_str());
    return reason;
}

} // namespace quanvex
