// The C++ headers first, then the C ones: the redirection holds in this order too.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

namespace {

TEST(CrtRedirect, HoldsWhenTheCppHeadersComeFirst) {
    char shown[32];
    included_sprintf(shown, "%.0f|%lf", 2.5, included_atof("1e"));  // glibc: 2
    EXPECT_STREQ(shown, "3|1.000000");
    EXPECT_EQ(included_atof("  -3.5x"), -3.5);
}

}  // namespace
