#include "Platform/UserDirectories.h"
#include "Support/LocalClock.h"

#include <gtest/gtest.h>

#include <string>

using vistrel::testsupport::ScopedEnvironment;

namespace vistrel::platform {

// The home folder is compared with the scan's parent paths (its "Library" is listed but not
// entered), so a HOME written with a trailing slash or dot parts must read as the plain path.
TEST(UserDirectories, HomeFolderIsStandardizedWhereItIsRead) {
    const struct {
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/u", "/home/u"},
        {"/home/u/", "/home/u"},
        {"/home/u//", "/home/u"},
        {"/home/./u", "/home/u"},
        {"/home/x/../u", "/home/u"},
        {"//home//u", "/home/u"},
        {"/", "/"},
        {"/home/..", "/"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(homeDirectory(), c.expected) << c.home;
    }
}

TEST(UserDirectories, FoldersBelowHomeFollowTheStandardizedHome) {
    ScopedEnvironment home("HOME", "/home/u/");
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    ScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(dataHomeDirectory(), "/home/u/.local/share");
    EXPECT_EQ(configHomeDirectory(), "/home/u/.config");
}

} // namespace vistrel::platform
