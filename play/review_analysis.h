// The engine's review of the game on screen, run beside the frame loop the way the computer
// thinks on this host (play/computer_thinking.h): on a worker thread (the desktop), in counted
// node slices (headless: the same verdicts every run) or in time slices (the browser). The frame
// loop calls step() once a frame; the verdicts reached are kept when it is cancelled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "play/computer_thinking.h"
#include "rules/review/analysis_worker.h"
#include "rules/review/game_analysis.h"
#include "rules/review/game_review.h"

class ReviewAnalysis {
  public:
    // known: verdicts of an earlier run of the same plan (none are searched again).
    ReviewAnalysis(AnalysisPlan plan, std::vector<PositionVerdict> known = {});
    // Cancels: the worker's thread has ended when it returns.
    ~ReviewAnalysis();
    ReviewAnalysis(const ReviewAnalysis&) = delete;
    ReviewAnalysis& operator=(const ReviewAnalysis&) = delete;

    // Once a frame: runs a slice or looks at the worker. True once every position is evaluated.
    bool step();
    bool done() const { return done_; }
    int positionsDone() const;
    int positionCount() const;
    // Stops the search where it stands and keeps what it reached; step() goes on afterwards.
    void cancel();

    const AnalysisPlan& plan() const { return plan_; }
    // The verdicts reached so far: after each slice, or once the worker has finished or was
    // cancelled.
    const std::vector<PositionVerdict>& verdicts() const { return verdicts_; }

  private:
    void startWorker();
    void collect();

    AnalysisPlan plan_;
    std::vector<PositionVerdict> verdicts_;
    std::unique_ptr<GameAnalysis> analysis_;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<AnalysisWorker> worker_;
#endif
    ComputerThinking::Pacing pacing_;
    bool done_ = false;
};
