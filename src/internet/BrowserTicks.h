#pragma once

#include "internet/BrowserRow.h"

// The ticks of the two lists: a click on a row flips it (a half tick becomes a tick), a
// browser passes its tick to its categories, and a category makes its browser ticked, half
// ticked or unticked from all of its categories.
class BrowserTicks {
public:
    static void toggle(BrowserRow& row);
    // The clean needs some browser with a tick.
    static bool anyTicked(const BrowserRows& browsers);
    // A browser's tick from its categories: 1 all, 2 some, 0 none.
    static int stateOf(const BrowserRow& browser);
};
