// The event-script reader and the headless host that plays a script. A
// script is either refused with one message naming its line, or plays to its
// end against a program that only polls, waits and reads keys. Shots are
// left out so that a script cannot write files.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz_scratch.h"
#include "platform/platform.h"
#include "platform/script_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quanvex::fuzz::EnterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptParseResult parsed = ParseScript(text);
    if (!parsed.ok) {
        if (parsed.message.empty() || parsed.line < 1) {
            std::abort();
        }
        return 0;
    }
    auto& commands = parsed.script.commands;
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [](const ScriptCommand& c) {
                                      return c.kind == ScriptCommand::Kind::Shot;
                                  }),
                   commands.end());
    std::ostringstream beeps;
    ScriptHost host(parsed.script, beeps);
    Platform platform(host);
    platform.graphics.InitGraph();
    platform.MouseInit();
    platform.mouse.ShowMouse();
    // Each round takes at least one command or a whole second of virtual
    // time, so long holds and waits end quickly.
    const std::size_t rounds = 4 * commands.size() + 16;
    try {
        for (std::size_t round = 0; round < rounds; ++round) {
            platform.mouse.GetMouseState();
            platform.mouse.GetButtonPress(LeftButton);
            while (platform.KeyPressed()) {
                platform.ReadKey();
            }
            platform.Delay(round % 2 == 0 ? 1 : 1000);
        }
    } catch (const ProgramClosed&) {
    }
    platform.mouse.HideMouse();
    return 0;
}
