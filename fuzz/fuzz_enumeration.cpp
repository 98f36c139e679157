// The pruned enumeration against trying every triple on fuzzed crystal
// descriptions: every description that reads is built both ways and every
// output (points, CS_VTX.dat before and after the merge, corner lists,
// presence, CS_FCS0/1.dat, shape file) must be the same byte for byte.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_scratch.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"
#include "tests/model/construction_differential.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quanvex::fuzz::EnterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    static CrystalModel model;
    model.Clear();
    const std::string description(reinterpret_cast<const char*>(data), size);
    TextStream in = TextStream::FromMemory(description);
    if (!ReadCrystalDescription(model, in, "FUZZ.IND").ok())
        return 0;
    if (const std::optional<std::string> difference = testing::ConstructionDifference(model, description)) {
        std::fprintf(stderr, "%s\n", difference->c_str());
        std::abort();
    }
    return 0;
}
