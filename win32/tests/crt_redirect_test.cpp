// A C++ source that includes the C headers as the programs do, then the C++ headers that
// undefine sprintf and atof, still gets the Windows-behaving versions.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef sprintf
#error "sprintf is not redirected"
#endif
#ifndef atof
#error "atof is not redirected"
#endif

// Taken before any later header could include <stdio.h> again and restore the macros.
static int (*const included_sprintf)(char *, const char *, ...) = sprintf;
static double (*const included_atof)(const char *) = atof;

#include <gtest/gtest.h>

extern "C" int crt_redirect_probe_show(char *buffer, const char *typed);

namespace {

TEST(CrtRedirect, CHeadersGiveTheWindowsSprintfAndAtof) {
    char shown[32];
    included_sprintf(shown, "%lf", 0.1953125);  // glibc: 0.195312
    EXPECT_STREQ(shown, "0.195313");
    EXPECT_EQ(included_atof("1d2"), 100.0);  // glibc: 1.0
    EXPECT_EQ(included_atof("0x10"), 0.0);   // glibc: 16.0
}

TEST(CrtRedirect, StdQualifiedNamesGiveThemToo) {
    char shown[32];
    std::sprintf(shown, "%2.3f", 0.3125);
    EXPECT_STREQ(shown, "0.313");
    EXPECT_EQ(std::atof("1D-1"), 0.1);
}

TEST(CrtRedirect, CSourcesGiveThemToo) {
    char shown[32];
    EXPECT_EQ(crt_redirect_probe_show(shown, "0.1953125"), 8);
    EXPECT_STREQ(shown, "0.195313");
    crt_redirect_probe_show(shown, "25,5");
    EXPECT_STREQ(shown, "25.000000");
    crt_redirect_probe_show(shown, " 1d2");
    EXPECT_STREQ(shown, "100.000000");
}

}  // namespace
