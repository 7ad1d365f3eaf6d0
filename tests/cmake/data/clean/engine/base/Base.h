/*
 * A record of ints that needs only the standard library.
 */
#pragma once

#include <vector>

struct Base {
    std::vector<int> values;
};
