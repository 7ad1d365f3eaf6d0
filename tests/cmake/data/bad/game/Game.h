/*
 * An empty type over Top; the indented, spaced include is still a directive.
 */
#pragma once

#include "engine/top/Top.h"
  #  include "engine/missing/Missing.h"

struct Game : Top {};
