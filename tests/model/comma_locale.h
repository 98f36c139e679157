// A locale that writes numbers with a decimal comma, as a German user's does,
// in force on the calling thread while the object lives (uselocale: no other
// thread sees it). Under it strtod reads "5.640200" as 5 and printf writes
// 0.5 as "0,5"; the program's own readers and writers must not notice it.
//
//   CommaLocale comma;
//   if (!comma.active()) GTEST_SKIP() << comma.why();
//   EXPECT_EQ(ParseDouble("5.640200"), 5.6402);
//
// The system's de_DE.UTF-8 when it is installed; otherwise a locale of
// nothing but the comma, made with localedef in a temporary folder.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quanvex::testing {

class CommaLocale {
public:
    CommaLocale()
    {
        locale_ = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
        if (locale_ == nullptr)
            locale_ = Made();
        if (locale_ == nullptr) {
            why_ = "no locale with a decimal comma: de_DE.UTF-8 is not installed and localedef made none";
            return;
        }
        if (std::string(::nl_langinfo_l(RADIXCHAR, locale_)) != ",") {
            why_ = "the locale made has no decimal comma";
            return;
        }
        previous_ = ::uselocale(locale_);
    }
    ~CommaLocale()
    {
        if (previous_ != nullptr)
            ::uselocale(previous_);
        if (locale_ != nullptr)
            ::freelocale(locale_);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return previous_ != nullptr; }
    const std::string& why() const { return why_; }

private:
    // LC_NUMERIC with a comma, the other categories as in the C locale.
    locale_t Made()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quanvex_locale_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return nullptr;
        folder_ = pattern;
        std::ofstream(folder_ / "comma.src") << "LC_NUMERIC\n"
                                                "decimal_point \",\"\n"
                                                "thousands_sep \".\"\n"
                                                "grouping 3;3\n"
                                                "END LC_NUMERIC\n";
        // The other categories are missing, which localedef warns of (-c
        // writes the locale all the same); its messages go to a file.
        const std::string command = "localedef -c -i '" + (folder_ / "comma.src").string() + "' '" +
                                    (folder_ / "xx_XX").string() + "' >'" + (folder_ / "log").string() + "' 2>&1";
        if (std::system(command.c_str()) == -1)
            return nullptr;
        // newlocale looks in LOCPATH when it is set; only while it loads.
        const char* set = std::getenv("LOCPATH");
        const std::string before = set != nullptr ? set : "";
        ::setenv("LOCPATH", folder_.c_str(), 1);
        // glibc's newlocale never frees the list of folders it makes of
        // LOCPATH; the leak checker is told it is none of the tests'.
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        const locale_t made = ::newlocale(LC_ALL_MASK, "xx_XX", static_cast<locale_t>(nullptr));
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (set != nullptr)
            ::setenv("LOCPATH", before.c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        return made;
    }

    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
    std::filesystem::path folder_;
    std::string why_;
};

} // namespace quanvex::testing
