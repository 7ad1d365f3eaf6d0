/*
 * An empty type in a header that includes nothing itself.
 */
#pragma once

struct TopPart {};
