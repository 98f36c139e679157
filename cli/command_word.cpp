#include "cli/command_word.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace quanvex {
namespace {

// Beyond two edits a word is another word, not a slip of the fingers.
constexpr std::size_t MostEditsOfATypo = 2;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from one word to the other, a swap of neighbours counting as one,
// since "biuld" is as near to "build" as "bulid".
std::size_t Edits(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

bool LooksLikeCommandWord(const std::string& word)
{
    if (word.empty() || word.find_first_of("./") != std::string::npos)
        return false;
    struct stat status {};
    return ::lstat(word.c_str(), &status) != 0;
}

std::string NearestCommand(std::string_view word, const std::vector<std::string>& commands)
{
    std::string nearest;
    std::size_t fewest = MostEditsOfATypo + 1;
    for (const std::string& command : commands) {
        const std::size_t edits = Edits(word, command);
        // A short word two edits away from a command could be any command.
        if (edits < fewest && edits < std::max<std::size_t>(word.size(), 2) - 1) {
            fewest = edits;
            nearest = command;
        }
    }
    return nearest;
}

} // namespace quanvex
