/*
 * An empty type whose header depends on no other header.
 */
#pragma once

struct TopPart {};
