// A game's analysis on a thread of its own, for the desktop: started at once, its progress read
// from any thread, cancelled by the destructor or cancel() (which return once the thread has
// ended). The positions evaluated before a cancel are kept. Not in the browser, which has no
// threads here: there GameAnalysis::step runs in slices on the frame loop.
#pragma once

#ifndef __EMSCRIPTEN__

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "rules/review/game_analysis.h"

class AnalysisWorker {
  public:
    // atStart runs first on the new thread (the desktop lowers the thread's priority there, so
    // that the frame loop comes first where the two share a core).
    explicit AnalysisWorker(std::unique_ptr<GameAnalysis> analysis,
                            std::function<void()> atStart = {});
    ~AnalysisWorker();
    AnalysisWorker(const AnalysisWorker&) = delete;
    AnalysisWorker& operator=(const AnalysisWorker&) = delete;

    // Not after take().
    int positionsDone() const { return analysis_->positionsDone(); }
    int positionCount() const { return analysis_->positionCount(); }
    // Every position is evaluated; the thread has ended or is about to.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    // Stops the search within a few hundred nodes and waits for the thread.
    void cancel();
    // Waits for the thread (cancelled or finished) and hands back the analysis with the
    // verdicts it reached; a cancelled one goes on with GameAnalysis::step or a new worker.
    std::unique_ptr<GameAnalysis> take();

  private:
    std::unique_ptr<GameAnalysis> analysis_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

#endif
