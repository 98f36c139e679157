#include "platform/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace quanvex {

namespace {

// As many links as the system itself follows before it calls it a loop.
constexpr int MaxLinkHops = 40;

std::string SystemReason(const char* what)
{
    return std::string(what) + ": " + SystemErrorText(errno);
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

// The text of a link, read whole however long it is; empty when it cannot be read.
std::string LinkText(const std::string& link)
{
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A relative link points from the directory that holds it.
std::string LinkedPath(const std::string& link, const std::string& text)
{
    if (text.front() == '/')
        return text;
    const std::size_t slash = link.find_last_of('/');
    return slash == std::string::npos ? text : link.substr(0, slash + 1) + text;
}

// A device or a pipe takes the bytes where it is; nothing is flushed to a
// disk, as such names have none.
std::string WriteInPlace(const std::string& path, std::string_view bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return SystemReason("cannot open it");
    std::string reason;
    if (!WriteAll(descriptor, bytes))
        reason = SystemReason("writing failed");
    if (::close(descriptor) != 0 && reason.empty())
        reason = SystemReason("writing failed");
    return reason;
}

// Creates a file of a name not taken yet beside target ("cube.shp.tmp-a8Zq0x"),
// open for writing, with the given permissions less the umask, as the kernel
// applies it (or the folder's default access list). -1 when it cannot.
int CreateBeside(const std::string& target, mode_t permissions, std::string& created)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int SuffixLength = 6;
    // Names another writer took first are passed over; this many in a row
    // means something other than chance.
    static constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        unsigned char random[SuffixLength];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        created = target + ".tmp-";
        for (const unsigned char byte : random)
            created += Letters[byte % (sizeof Letters - 1)];
        const int descriptor = ::open(created.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, permissions);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

std::string ReplaceWhole(const std::string& target, std::string_view bytes)
{
    // A file that is there keeps its permissions and, where the system allows
    // it, its owner; until it has them, the new text is its owner's alone. A
    // new file gets the permissions of any created file.
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    // The temporary file must lie in the target's directory, or the final
    // rename could cross file systems and stop being a single step.
    std::string temporary;
    const int descriptor = CreateBeside(target, replacing ? 0600 : 0666, temporary);
    if (descriptor < 0)
        return SystemReason("cannot create a file there");

    std::string reason;
    if (!WriteAll(descriptor, bytes))
        reason = SystemReason("writing failed");
    else if (::fsync(descriptor) != 0)
        reason = SystemReason("writing failed");
    if (replacing) {
        if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
            // Only the superuser may give a file away; anyone else's output
            // is theirs, as a file they wrote anew would be.
        }
        if (reason.empty() && ::fchmod(descriptor, existing.st_mode & 07777) != 0)
            reason = SystemReason("cannot set its permissions");
    }
    if (::close(descriptor) != 0 && reason.empty())
        reason = SystemReason("writing failed");
    if (reason.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        reason = SystemReason("cannot replace the file");
    if (!reason.empty())
        ::unlink(temporary.c_str());
    return reason;
}

FileIdentity IdentityOf(const struct stat& status, std::string entry)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), std::move(entry)};
}

} // namespace

OutputTarget ResolveOutputTarget(std::string_view programPath, NameMatch match)
{
    OutputTarget target;
    target.hostPath = HostPath(programPath, match);
    for (int hop = 0;; ++hop) {
        struct stat status {};
        // A name that is not there (or cannot be looked at) is written as a new
        // file: creating it says what is wrong, if anything.
        if (::lstat(target.hostPath.c_str(), &status) != 0)
            return target;
        if (!S_ISLNK(status.st_mode)) {
            // A directory is no place to write into: replacing it fails, and says so.
            target.inPlace = !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
            return target;
        }
        const std::string text = LinkText(target.hostPath);
        if (text.empty()) {
            target.problem = SystemReason("cannot read the link");
            return target;
        }
        if (hop == MaxLinkHops) {
            target.problem = "too many levels of symbolic links";
            return target;
        }
        target.hostPath = LinkedPath(target.hostPath, text);
    }
}

std::string WriteOutputFile(std::string_view programPath, std::string_view bytes, NameMatch match)
{
    const OutputTarget target = ResolveOutputTarget(programPath, match);
    if (!target.problem.empty())
        return target.problem;
    return target.inPlace ? WriteInPlace(target.hostPath, bytes) : ReplaceWhole(target.hostPath, bytes);
}

std::optional<FileIdentity> OutputIdentity(std::string_view programPath, NameMatch match)
{
    const OutputTarget target = ResolveOutputTarget(programPath, match);
    if (!target.problem.empty() || target.inPlace || target.hostPath.empty())
        return std::nullopt;
    struct stat status {};
    if (::stat(target.hostPath.c_str(), &status) == 0)
        return S_ISREG(status.st_mode) ? std::optional(IdentityOf(status, "")) : std::nullopt;
    if (errno != ENOENT)
        return std::nullopt;
    // A file not there yet is the name it will take in its folder, which may be
    // reached through links of its own.
    const std::size_t slash = target.hostPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.hostPath.substr(0, slash);
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return IdentityOf(status, slash == std::string::npos ? target.hostPath : target.hostPath.substr(slash + 1));
}

std::optional<FileIdentity> InputIdentity(std::string_view programPath)
{
    const std::string hostPath = HostPath(programPath, NameMatch::AnyCase);
    struct stat status {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return IdentityOf(status, "");
}

} // namespace quanvex
