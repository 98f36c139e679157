/*
 * Checks page names and stores a typed one in the settings.
 */
#include "postscript/postscript_settings.h"

#include "model/crystal_model.h"

namespace quanvex {

bool IsBarePageName(std::string_view name)
{
    if (name.empty() || name.size() > MaxTextLength)
        return false;
    if (name.find_first_of("\\/:") != std::string_view::npos)
        return false;
    return name.find("..") == std::string_view::npos && name != ".";
}

bool SetPageFileName(PostScriptSettings& settings, std::string_view typed)
{
    std::string name = typed.empty() ? settings.psFileName : std::string(typed);
    if (name.find(".PS") == std::string::npos)
        name += ".PS";
    // Checked with the suffix on, so the length limit counts ".PS" and a typed "A." is refused as
    // "A..PS"; the settings are still untouched here.
    if (!IsBarePageName(name))
        return false;
    settings.psFileName = std::move(name);
    return true;
}

} // namespace quanvex
