// Pictures drawn on many threads at once, as the Python module's callers draw
// them: the fonts cairo and fontconfig find are shared by every picture and
// kept for the whole run, so no picture may give them back while another is
// drawn (cairo aborts when one does), and each picture is the same bytes as
// when it is drawn alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "export/cairo_document.h"
#include "export/net_layout.h"
#include "export/net_picture.h"
#include "export/paper_net.h"
#include "export/publication_picture.h"
#include "export/solid.h"
#include "export/stereogram_picture.h"
#include "tests/export/shown_example.h"

namespace quanvex {
namespace {

using testing::Clinographic;
using testing::Show;
using testing::Shown;

// What the fonts found in this test program hold is given back once every
// test has run, as the program gives it back at its end, so that the leak
// checker of the sanitizer build sees nothing of them.
class FontsGivenBackAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { ReleaseFontCaches(); }
};
const ::testing::Environment* const FontsGivenBack = ::testing::AddGlobalTestEnvironment(new FontsGivenBackAtTheEnd);

TEST(Threads, PicturesDrawnAtOnceAreTheOnesDrawnAlone)
{
    const Shown quartz = Show("QUARTZ.IND", Clinographic(RenderMode::Shading, true));
    const CrystalModel& model = *quartz.model;
    PictureOptions options;
    options.size = 240;
    options.scaleBar = true;
    const SolidResult made = MakeSolid(model, false, 0.0);
    ASSERT_TRUE(made.ok()) << made.problem;
    const LaidOutNet net = LayOutNet(UnfoldSolid(made.solid), *PaperNamed("a4"), 0);
    ASSERT_TRUE(net.ok()) << net.problem;
    StereogramRequest request;
    request.zones = true;
    const Stereogram stereogram = LayOutStereogram(model, StandardStereoFrame(), request);

    // Each with labels, so that every picture measures and draws text.
    const std::vector<std::function<std::string()>> pictures = {
        [&] { return EncodePublicationPicture(model, quartz.view, options, PictureFormat::Svg); },
        [&] { return EncodePublicationPicture(model, quartz.view, options, PictureFormat::Png); },
        [&] { return EncodeStereogramPicture(model, stereogram, options, false, PictureFormat::Svg); },
        [&] { return EncodeNetPicture(model, net, NetPictureOptions{"QUARTZ"}, PictureFormat::Svg); },
    };
    std::vector<std::string> alone;
    for (const auto& picture : pictures) {
        alone.push_back(picture());
        ASSERT_FALSE(alone.back().empty());
    }

    constexpr std::size_t Threads = 4;
    constexpr std::size_t Rounds = 6;
    // Each thread starts with another picture, so that different ones overlap.
    const auto pictureOf = [&](std::size_t thread, std::size_t n) { return (thread + n) % pictures.size(); };
    std::vector<std::vector<std::string>> drawn(Threads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t n = 0; n < Rounds * pictures.size(); ++n)
                drawn[t].push_back(pictures[pictureOf(t, n)]());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < Threads; ++t)
        for (std::size_t n = 0; n < drawn[t].size(); ++n)
            EXPECT_TRUE(drawn[t][n] == alone[pictureOf(t, n)]) << "thread " << t << ", picture " << pictureOf(t, n);
}

} // namespace
} // namespace quanvex
