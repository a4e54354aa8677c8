// The deep levels' search run beside the frame loop: on a worker thread, or in slices of a few
// milliseconds (the browser build has no threads) or of a fixed number of nodes (where time is
// virtual and every run must give the same game). The frame loop calls step() once a frame and
// plays the move once it is ready.
#pragma once

#include <memory>
#include <thread>

#include "rules/deep/search.h"

class ComputerThinking {
  public:
    enum class Pacing {
        WorkerThread,   // the whole search on its own thread, bounded by wall time
        TimeSlices,     // a few milliseconds a frame on the frame loop, bounded by wall time
        CountedSlices,  // a fixed count of nodes a frame, bounded by nodes: repeatable
    };

    // How this program thinks unless told otherwise: counted slices where the clock is virtual
    // (headless), time slices in a build without threads, else a worker thread.
    static Pacing defaultPacing();
    // Replaces the default (benchmarks, tests); reset() returns to it.
    static void setPacing(Pacing pacing);
    static void resetPacing();
    static Pacing pacing();

    // Starts thinking about the root for the level (4 or 5); clockSeconds is the mover's time
    // left, negative without a limit.
    ComputerThinking(const DeepRoot& root, int level, int clockSeconds);
    // Stops the search and waits for its thread.
    ~ComputerThinking();
    ComputerThinking(const ComputerThinking&) = delete;
    ComputerThinking& operator=(const ComputerThinking&) = delete;

    // Once a frame: runs a slice or looks at the worker. True once the move is chosen.
    bool step();
    // The choice; valid once step() returned true.
    DeepResult result() const { return search_->result(); }

  private:
    Pacing pacing_;
    std::unique_ptr<DeepSearch> search_;
#ifndef __EMSCRIPTEN__
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
#endif
    bool done_ = false;
};
