#pragma once

#include "engine/base/Base.h"
#include "engine/top/Top.h"
#include "tests/support/TempDir.h"

// Only directives count: a comment that says #include "engine/missing/Missing.h" does not.
struct Game : Top {};
