// Names that are not ordinary files, made by a test inside its own temporary
// folder: device nodes (the null and the full device), a named pipe with a
// reader, links. The system's own /dev is never touched.
//
//   if (!MakeCharacterDevice(folder / "full", FullDevice))
//       GTEST_SKIP() << "device nodes cannot be made here";
//   PipeReader pipe(folder / "pipe");   // made, and read by a thread until closed
//   ... let the program write folder / "pipe" ...
//   EXPECT_EQ(pipe.Take(), expected);   // what came through it
//   EXPECT_TRUE(IsCharacterDevice(folder / "full"));
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace quanvex::testing {

struct DeviceNumbers {
    unsigned major;
    unsigned minor;
};
// Writes vanish; reads give nothing.
inline constexpr DeviceNumbers NullDevice{1, 3};
// Every write fails: the device is full.
inline constexpr DeviceNumbers FullDevice{1, 7};

// False when the system refuses (no privilege, or a folder that allows no devices).
inline bool MakeCharacterDevice(const std::filesystem::path& path, DeviceNumbers numbers)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(numbers.major, numbers.minor)) == 0;
}

inline bool IsCharacterDevice(const std::filesystem::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// A named pipe with a thread reading everything written into it until the
// writer closes it.
class PipeReader {
public:
    explicit PipeReader(std::filesystem::path path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0666) == 0;
        if (made_)
            reader_ = std::thread([this] { Read(); });
    }
    ~PipeReader() { Take(); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    bool made() const { return made_; }

    // What came through the pipe. A writer that never came is stood in for by
    // an empty one, so that the reader stops.
    std::string Take()
    {
        if (!reader_.joinable())
            return received_;
        while (!finished_) {
            const int stand_in = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (stand_in >= 0)
                ::close(stand_in);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        reader_.join();
        return received_;
    }

private:
    void Read()
    {
        const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor >= 0) {
            char buffer[65536];
            ssize_t got = 0;
            while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
                received_.append(buffer, static_cast<std::size_t>(got));
            ::close(descriptor);
        }
        finished_ = true;
    }

    std::filesystem::path path_;
    bool made_ = false;
    std::string received_;
    std::atomic<bool> finished_{false};
    std::thread reader_;
};

} // namespace quanvex::testing
