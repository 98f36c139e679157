// Every bundled example and its twin whose lines end with a line feed alone
// (as any editor on this system writes it) build the same polyhedron, and the
// shape files written from them are the same, line ends included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/crystal_builder.h"
#include "model/crystal_model.h"
#include "model/shape_file.h"
#include "model/text_stream.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

std::vector<std::filesystem::path> BundledDescriptions()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE"))
        if (entry.path().extension() == ".IND")
            files.push_back(entry.path());
    return files;
}

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The shape file of the built crystal, with the description at path as its source.
std::string ShapeText(const CrystalModel& model, const std::string& path)
{
    TextStream source = TextStream::OpenRead(path);
    TextStream target = TextStream::ToMemory();
    EXPECT_TRUE(WriteShapeText(model, source, path, target).ok()) << path;
    return target.memoryText();
}

TEST(LineFeedTwins, EveryBundledExampleBuildsAsItsTwin)
{
    const std::vector<std::filesystem::path> examples = BundledDescriptions();
    ASSERT_GE(examples.size(), 10u);
    testing::ScratchDirectory here;
    for (const std::filesystem::path& example : examples) {
        SCOPED_TRACE(example.filename().string());
        const std::string original = Bytes(example);
        ASSERT_NE(original.find("\r\n"), std::string::npos) << "the bundled examples end their lines with CR LF";
        here.Write("SHAPE/CRLF.IND", original);
        here.Write("SHAPE/LF.IND", WithoutCarriageReturns(original));

        auto crlf = std::make_unique<CrystalModel>();
        auto lf = std::make_unique<CrystalModel>();
        const LoadResult crlfBuilt = BuildCrystal(*crlf, "CRLF.IND");
        const LoadResult lfBuilt = BuildCrystal(*lf, "LF.IND");
        ASSERT_TRUE(crlfBuilt.ok()) << crlfBuilt.error.Message();
        ASSERT_TRUE(lfBuilt.ok()) << lfBuilt.error.Message();
        EXPECT_EQ(lfBuilt.warnings, crlfBuilt.warnings);
        EXPECT_GT(lf->vertexCount, 0);
        EXPECT_EQ(lf->vertexCount, crlf->vertexCount);
        EXPECT_EQ(lf->faceVisible, crlf->faceVisible);
        EXPECT_EQ(lf->cellLengthsText, crlf->cellLengthsText);
        EXPECT_EQ(lf->cellAnglesText, crlf->cellAnglesText);

        // The shape file holds cell, faces, planes, corners and outlines; the
        // one written from the twin copies its lines with CR LF ends.
        const std::string fromCrlf = ShapeText(*crlf, "SHAPE\\CRLF.IND");
        const std::string fromLf = ShapeText(*lf, "SHAPE\\LF.IND");
        EXPECT_EQ(fromLf, fromCrlf);

        // And the shape file's own twin reads back as it.
        here.Write("SHAPE/CRLF.SHP", fromCrlf);
        here.Write("SHAPE/LF.SHP", WithoutCarriageReturns(fromCrlf));
        auto crlfShape = std::make_unique<CrystalModel>();
        auto lfShape = std::make_unique<CrystalModel>();
        ASSERT_TRUE(ReadShapeFile(*crlfShape, "CRLF.SHP").ok());
        const LoadResult lfRead = ReadShapeFile(*lfShape, "LF.SHP");
        ASSERT_TRUE(lfRead.ok()) << lfRead.error.Message();
        EXPECT_EQ(ShapeText(*lfShape, "SHAPE\\CRLF.IND"), ShapeText(*crlfShape, "SHAPE\\CRLF.IND"));
    }
}

} // namespace
} // namespace quanvex
