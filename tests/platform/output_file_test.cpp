#include "platform/output_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/special_files.h"

namespace quanvex {
namespace {

namespace fs = std::filesystem;
using testing::FullDevice;
using testing::IsCharacterDevice;
using testing::MakeCharacterDevice;
using testing::NullDevice;
using testing::PipeReader;

constexpr const char* NewText = "the new output\r\n";

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quanvex_output_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Every name in the folder, so that a temporary file left behind shows.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

TEST_F(OutputFile, AnOrdinaryFileIsReplacedWholeAndKeepsItsPermissions)
{
    const fs::path file = folder_ / "cube.shp";
    Put(file, "an older and much longer text than the new one\r\n");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(WriteOutputFile(file.string(), NewText), "");
    EXPECT_EQ(Read(file), NewText);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(WriteOutputFile((folder_ / "new.shp").string(), NewText), "");
    EXPECT_EQ(Read(folder_ / "new.shp"), NewText);
    EXPECT_EQ(Names(), (std::set<std::string>{"cube.shp", "new.shp"}));
}

// A link stays a link; what it leads to gets the bytes, whether that is
// there already, reached through other links, or not there yet.
TEST_F(OutputFile, LinksAreFollowedToWhatTheyLeadTo)
{
    fs::create_directory(folder_ / "real");
    Put(folder_ / "real" / "model.stl", "old");
    const struct {
        const char* link;
        std::vector<std::pair<std::string, std::string>> chain;   // link, what it holds
        const char* target;
    } cases[] = {
        {"direct", {{"direct", "real/model.stl"}}, "real/model.stl"},
        {"absolute", {{"absolute", (folder_ / "real" / "model.stl").string()}}, "real/model.stl"},
        {"first", {{"first", "second"}, {"second", "real/third"}, {"real/third", "model.stl"}}, "real/model.stl"},
        {"dangling", {{"dangling", "real/not-yet.stl"}}, "real/not-yet.stl"},
    };
    for (const auto& c : cases) {
        for (const auto& [link, text] : c.chain)
            fs::create_symlink(text, folder_ / link);
        EXPECT_EQ(WriteOutputFile((folder_ / c.link).string(), NewText), "") << c.link;
        EXPECT_EQ(Read(folder_ / c.target), NewText) << c.link;
        for (const auto& [link, text] : c.chain) {
            EXPECT_TRUE(fs::is_symlink(folder_ / link)) << link;
            EXPECT_EQ(fs::read_symlink(folder_ / link).string(), text) << link;
            fs::remove(folder_ / link);
        }
        Put(folder_ / "real" / "model.stl", "old");
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"real"}));
}

TEST_F(OutputFile, ALoopOfLinksIsRefusedAndChangesNothing)
{
    fs::create_symlink("two", folder_ / "one");
    fs::create_symlink("one", folder_ / "two");
    EXPECT_NE(WriteOutputFile((folder_ / "one").string(), NewText), "");
    EXPECT_TRUE(fs::is_symlink(folder_ / "one"));
    EXPECT_EQ(Names(), (std::set<std::string>{"one", "two"}));
}

// Devices are written where they are: they stay devices, and one that
// refuses the bytes is a failure, also when reached through a link.
TEST_F(OutputFile, DevicesAreWrittenInPlaceAndAFullOneFails)
{
    if (!MakeCharacterDevice(folder_ / "null", NullDevice) || !MakeCharacterDevice(folder_ / "full", FullDevice))
        GTEST_SKIP() << "device nodes cannot be made here";
    fs::create_symlink("full", folder_ / "link-to-full");
    EXPECT_EQ(WriteOutputFile((folder_ / "null").string(), NewText), "");
    EXPECT_NE(WriteOutputFile((folder_ / "full").string(), NewText).find("No space left"), std::string::npos);
    EXPECT_NE(WriteOutputFile((folder_ / "link-to-full").string(), NewText), "");
    EXPECT_TRUE(IsCharacterDevice(folder_ / "null"));
    EXPECT_TRUE(IsCharacterDevice(folder_ / "full"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link-to-full"));
    EXPECT_EQ(Names(), (std::set<std::string>{"full", "link-to-full", "null"}));
}

TEST_F(OutputFile, APipeIsWrittenInPlace)
{
    PipeReader pipe(folder_ / "pipe");
    ASSERT_TRUE(pipe.made());
    const std::string large(200000, 'x');   // more than a pipe holds at once
    EXPECT_EQ(WriteOutputFile((folder_ / "pipe").string(), large), "");
    EXPECT_EQ(pipe.Take(), large);
    EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
    EXPECT_EQ(Names(), (std::set<std::string>{"pipe"}));
}

// A directory, a socket and a missing folder cannot take an output; each says
// so and is left as it was.
TEST_F(OutputFile, NamesThatCannotTakeAnOutputAreLeftAlone)
{
    fs::create_directory(folder_ / "folder");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder_ / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"folder", "socket", "missing/cube.shp"})
        EXPECT_NE(WriteOutputFile((folder_ / name).string(), NewText), "") << name;
    ::close(listening);
    EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
    EXPECT_TRUE(fs::is_socket(folder_ / "socket"));
    EXPECT_EQ(Names(), (std::set<std::string>{"folder", "socket"}));
}

// Threads writing outputs at once: every new file gets the permissions the
// umask leaves of read and write for all, and the umask is never changed.
TEST_F(OutputFile, ThreadsWritingAtOnceGetThePermissionsTheUmaskLeaves)
{
    // A mask of the test's own, so that neither 0666 nor 0644 passes by chance.
    const mode_t before = ::umask(027);
    constexpr int Threads = 8;
    constexpr int FilesEach = 40;
    std::vector<std::string> problems(Threads);
    // The umask as the system shows it, watched all the while: a writer that
    // set it for a moment to read it shows.
    std::atomic<bool> writing = true;
    std::set<std::string> masksSeen;
    std::thread watcher([&] {
        while (writing) {
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("Umask:", 0) == 0)
                    masksSeen.insert(line.substr(line.find_first_not_of(" \t", 6)));
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < FilesEach; ++i) {
                const std::string name = "t" + std::to_string(t) + "_" + std::to_string(i) + ".svg";
                for (const fs::path& path : {folder_ / name, folder_ / "shared.svg"})
                    if (const std::string reason = WriteOutputFile(path.string(), NewText); !reason.empty())
                        problems[static_cast<std::size_t>(t)] = path.string() + ": " + reason;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    writing = false;
    watcher.join();
    EXPECT_EQ(::umask(before), 027);
    EXPECT_TRUE(masksSeen.empty() || masksSeen == std::set<std::string>{"0027"}) << *masksSeen.begin();
    for (const std::string& problem : problems)
        EXPECT_EQ(problem, "");
    const std::set<std::string> names = Names();
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Threads * FilesEach + 1)) << "temporary files left behind";
    for (const std::string& name : names) {
        struct stat status {};
        ASSERT_EQ(::stat((folder_ / name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 07777, 0640u) << name;
        EXPECT_EQ(Read(folder_ / name), NewText) << name;
    }
}

} // namespace
} // namespace quanvex
