/*
 * Fails only at build time, when the included headers stop compiling.
 */
#include <gtest/gtest.h>

#include "games/tarvik/bots.h"
#include "table_fixture.h"

TEST(Smoke, Compiles) { SUCCEED(); }
