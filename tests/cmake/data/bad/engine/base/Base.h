/*
 * A record of ints whose header also includes one from engine/top.
 */
#pragma once

#include <vector>
#include "engine/top/TopParts.h"

struct Base {
    std::vector<int> values;
};
