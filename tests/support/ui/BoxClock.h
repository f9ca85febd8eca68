// The clock that times a box's first half second on the screen, for tests.
#pragma once

// Every reading of the clock is a box's first half second later, and a key counts as given when
// it is handled, so a key a test gives a box on the screen reaches it at once. The test
// application sets it before the first test; a test of that half second sets a clock of its own
// (platform::ui::SetInputClock) and calls this when it is done.
void SeeBoxesAtOnce();
