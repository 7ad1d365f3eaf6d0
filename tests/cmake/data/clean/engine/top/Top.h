/*
 * Top adds nothing to Base; its includes reach engine/base and engine/top.
 */
#pragma once

#include "engine/base/Base.h"
#include "engine/top/TopParts.h"

struct Top : Base {};
