#pragma once

#include <functional>

// Callbacks to run once after the next frame of the root view (the UI calls
// runPending() right after the window has been shown and laid out). They run
// in the order they were added.
class FrameCallbacks
{
public:
    static void addPostFrameCallback(std::function<void()> fn);
    // Whether a first frame has been drawn already (later callbacks then run in the next turn).
    static bool firstFrameDone();
    // Called by the UI after a frame; runs and clears the pending callbacks.
    static void runPending();
    static void resetForTesting();
};
