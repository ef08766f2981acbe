// death_tests.h: forced into every unit test of the browser build (-include).
//
// A death test needs a child process, and WebAssembly under Node has no
// fork: GoogleTest's stand-in for EXPECT_DEATH there does not even compile
// the statements that declare variables. So, after GoogleTest's own header,
// a death test here is skipped, with the reason in the output; the desktop
// builds run them.
#ifndef KOLVANTA_WEB_DEATH_TESTS_H
#define KOLVANTA_WEB_DEATH_TESTS_H

#include <gtest/gtest.h>

#undef EXPECT_DEATH
#define EXPECT_DEATH(statement, regex)                                                             \
    do {                                                                                           \
        (void)sizeof(regex);                                                                       \
        GTEST_SKIP() << "no death tests without fork";                                             \
    } while (false)

#endif
