/*
 * Checks path lookup, wildcard search, existence tests and erasing with backslash paths whose case
 * need not match the names on disk. The fixture gives each test an empty "Shape" directory under a
 * fresh working directory, so relative paths can't touch other files. Tests create files through
 * the standard library under exact names, call the functions with other spellings, then compare
 * the result or look at the disk again. Several tests need a file system that tells upper from
 * lower case, since they keep two spellings of one name side by side.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quanvex {
namespace {

// Each test works in its own temporary directory, made the working directory
// for the test, since the program's paths are relative to it.
class FileSystem : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/quanvex_files_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
        // Read before the directory changes, because TearDown has to return to it.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
        std::filesystem::create_directory("Shape");
    }
    void TearDown() override
    {
        // Leave the directory first, so that the process isn't left standing in one that has been
        // removed.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the next line of a test runs.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path directory_;
    std::filesystem::path previous_;
};

TEST_F(FileSystem, HostPathMatchesEachExistingComponentInAnyCase)
{
    Write("Shape/Quartz.ind", "q");
    EXPECT_EQ(HostPath("SHAPE\\QUARTZ.IND"), "Shape/Quartz.ind");
    EXPECT_EQ(HostPath("shape\\quartz.IND"), "Shape/Quartz.ind");
    // The directory is matched, but the last component doesn't exist and keeps the caller's
    // spelling, ready for creating the file.
    EXPECT_EQ(HostPath("SHAPE\\NEW.IND"), "Shape/NEW.IND");
    // Once a component is missing, nothing below it can be looked up, so the rest is passed on
    // with only the separator changed.
    EXPECT_EQ(HostPath("NODIR\\Quartz.ind"), "NODIR/Quartz.ind");
    EXPECT_EQ(HostPath("SHAPE\\\\QUARTZ.IND"), "Shape/Quartz.ind");
    EXPECT_EQ(HostPath(".\\SHAPE\\QUARTZ.IND"), "./Shape/Quartz.ind");
    EXPECT_EQ(HostPath(directory_.string() + "\\shape\\quartz.ind"), (directory_ / "Shape" / "Quartz.ind").string());
}

TEST_F(FileSystem, TheExactSpellingWinsOverAnotherCase)
{
    Write("Shape/cube.ind", "lower");
    Write("Shape/CUBE.IND", "upper");
    EXPECT_EQ(HostPath("SHAPE\\cube.ind"), "Shape/cube.ind");
    EXPECT_EQ(HostPath("SHAPE\\CUBE.IND"), "Shape/CUBE.IND");
    // Neither spelling given: the first name in byte order, every time.
    EXPECT_EQ(HostPath("SHAPE\\Cube.Ind"), "Shape/CUBE.IND");
}

TEST_F(FileSystem, CreatingANameThatExistsInAnotherCaseWritesThatFile)
{
    Write("Shape/Quartz.ind", "old");
    // Opening the name as given would create a second file beside the old one; the lookup turns it
    // into Shape/Quartz.ind, which is truncated and rewritten.
    std::ofstream(HostPath("SHAPE\\QUARTZ.IND"), std::ios::binary) << "new";
    EXPECT_EQ(Read("Shape/Quartz.ind"), "new");
    EXPECT_FALSE(std::filesystem::exists("Shape/QUARTZ.IND"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Shape"), {}), 1);
}

TEST_F(FileSystem, FindFilesGivesOrdinaryFilesInCapitalsSorted)
{
    Write("Shape/quartz.ind", "");
    Write("Shape/Cube.IND", "");
    Write("Shape/beryl.shp", "");
    // None of the masks below lists this name, not even *.*, and the same goes for the directory
    // and the pipe, whose names would match *.ind.
    Write("Shape/.hidden.ind", "");
    std::filesystem::create_directory("Shape/folder.ind");
    ::mkfifo("Shape/pipe.ind", 0600);
    EXPECT_EQ(FindFiles("SHAPE\\*.ind"), (std::vector<std::string>{"CUBE.IND", "QUARTZ.IND"}));
    EXPECT_EQ(FindFiles("shape\\*.SHP"), (std::vector<std::string>{"BERYL.SHP"}));
    EXPECT_EQ(FindFiles("SHAPE\\*.*"), (std::vector<std::string>{"BERYL.SHP", "CUBE.IND", "QUARTZ.IND"}));
}

struct MaskCase {
    const char* mask;
    std::vector<std::string> names;
};

TEST_F(FileSystem, MasksMatchLikeTheOldDirectorySearch)
{
    for (const char* name : {"A.IND", "AB.IND", "ABC.IND", "CUBE.IND", "CUBE", "CUBE.IN", "MY.CUBE.IND", "README"})
        Write(std::filesystem::path("Shape") / name, "");
    const MaskCase cases[] = {
        {"*.IND", {"A.IND", "AB.IND", "ABC.IND", "CUBE.IND", "MY.CUBE.IND"}},
        {"A?.IND", {"A.IND", "AB.IND"}},
        {"??.IND", {"A.IND", "AB.IND"}},
        {"?UBE.IND", {"CUBE.IND"}},
        {"CUBE.I?", {"CUBE.IN"}},
        {"CUBE.I??", {"CUBE.IN", "CUBE.IND"}},
        {"C*", {"CUBE", "CUBE.IN", "CUBE.IND"}},
        {"*.", {"CUBE", "README"}},
        {"*", {"A.IND", "AB.IND", "ABC.IND", "CUBE", "CUBE.IN", "CUBE.IND", "MY.CUBE.IND", "README"}},
        {"MY.*", {}},
        {"MY*.IND", {"MY.CUBE.IND"}},
        {"cube.ind", {"CUBE.IND"}},
        {"NONE.IND", {}},
        {"", {}},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(FindFiles(std::string("SHAPE\\") + c.mask), c.names) << c.mask;
}

TEST_F(FileSystem, FindFilesInTheWorkingDirectoryAndInAMissingOne)
{
    Write("v_1", "");
    Write("V_2", "");
    EXPECT_EQ(FindFiles("V_?"), (std::vector<std::string>{"V_1", "V_2"}));
    EXPECT_TRUE(FindFiles("NODIR\\*.*").empty());
    EXPECT_TRUE(FindFiles("SHAPE\\").empty());
}

TEST_F(FileSystem, TwoFilesDifferingOnlyInCaseAreListedOnce)
{
    Write("Shape/cube.ind", "");
    Write("Shape/CUBE.IND", "");
    // Both names become CUBE.IND in capitals, and the list keeps just one of them.
    EXPECT_EQ(FindFiles("SHAPE\\*.IND"), (std::vector<std::string>{"CUBE.IND"}));
}

TEST_F(FileSystem, ExistsAndErase)
{
    Write("Shape/Cube.ind", "");
    EXPECT_TRUE(FileExists("SHAPE\\CUBE.IND"));
    EXPECT_FALSE(FileExists("SHAPE"));
    EXPECT_FALSE(FileExists("SHAPE\\NONE.IND"));
    EXPECT_TRUE(DirectoryExists("shape"));
    EXPECT_TRUE(DirectoryExists("SHAPE\\"));
    EXPECT_FALSE(DirectoryExists("SHAPE\\CUBE.IND"));
    EXPECT_FALSE(DirectoryExists("PS"));

    EXPECT_TRUE(EraseFile("shape\\cube.IND"));
    EXPECT_FALSE(std::filesystem::exists("Shape/Cube.ind"));
    // The file went with the erase above, so a second call reports failure.
    EXPECT_FALSE(EraseFile("SHAPE\\CUBE.IND"));
    EXPECT_FALSE(EraseFile("SHAPE"));
    EXPECT_TRUE(std::filesystem::exists("Shape"));
}

TEST_F(FileSystem, OddPathsDoNotCrash)
{
    Write("Shape/Cube.ind", "");
    // The explicit length of 16 keeps the NUL and the X behind the 14 characters of the path;
    // without it the string would end at the NUL.
    const std::string odd[] = {"", "\\", "\\\\\\", "..", "SHAPE\\..\\SHAPE\\CUBE.IND", std::string("SHAPE\\CUBE.IND\0X", 16),
                               std::string(5000, 'A'), "SHAPE\\CUBE.IND\\MORE", "*\\*.IND", "\xE9\xFF"};
    // The results are dropped here: a path passes if the four calls return without a crash or an
    // exception.
    for (const std::string& path : odd) {
        HostPath(path);
        FindFiles(path);
        FileExists(path);
        DirectoryExists(path);
    }
    // Cut at the NUL, this path would name the existing Shape/Cube.ind, so it must be refused as a
    // whole. The check after the erase finds that file still there.
    EXPECT_FALSE(FileExists(std::string("SHAPE\\CUBE.IND\0X", 16)));
    EXPECT_FALSE(EraseFile(std::string("SHAPE\\CUBE.IND\0X", 16)));
    EXPECT_TRUE(FileExists("SHAPE\\..\\shape\\CUBE.IND"));
    EXPECT_EQ(HostPath(""), "");
    EXPECT_EQ(HostPath("\\"), "/");
}

} // namespace
} // namespace quanvex
