#pragma once
// Handing control back to the event loop, as handlers that wait must do.

namespace runtime {

// Runs the events that are pending now, then returns.
void DoEvents();

// Waits the given time in a nested event loop; other events run meanwhile.
// Sleeps in the loop, never spins (also once the application is quitting,
// when a nested loop returns at once).
void Warten(int millisekunden);

} // namespace runtime
