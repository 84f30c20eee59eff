#pragma once

// A row's or a header's tick: none of its items ticked, all, or some.
enum class TickState { Unsel, Sel, Halfsel };
