// A game's analysis on a thread of its own, for the desktop: started at once, its progress read
// from any thread, cancelled by the destructor or cancel() (which return once the thread has
// ended). The positions evaluated before a cancel are kept. Not in the browser, which has no
// threads here: there GameAnalysis::step runs in slices on the frame loop.
#pragma once

#ifndef __EMSCRIPTEN__

#include <atomic>
#include <memory>
#include <thread>

#include "rules/review/game_analysis.h"

class AnalysisWorker {
  public:
    explicit AnalysisWorker(std::unique_ptr<GameAnalysis> analysis);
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
