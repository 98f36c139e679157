// The settings file reader: any text gives five values, each either read or
// kept from the defaults, and names the first line it could not read.
#include <cstdlib>

#include "fuzz/fuzz_scratch.h"
#include "model/text_stream.h"
#include "postscript/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    TextStream in = TextStream::FromMemory(std::string(reinterpret_cast<const char*>(data), size));
    const SettingsFileResult result = ReadSettingsFile(in);
    if (result.badLine < 0 || result.badLine > 5 || (result.badLine == 0) != result.problem.empty()) {
        std::abort();
    }
    return 0;
}
