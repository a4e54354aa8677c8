/*
 * Runs one GameAnalysis to its end on its own thread and joins that thread before the analysis is
 * handed back or destroyed.
 */
#include "rules/review/analysis_worker.h"

#ifndef __EMSCRIPTEN__

#include <utility>

AnalysisWorker::AnalysisWorker(std::unique_ptr<GameAnalysis> analysis,
                               std::function<void()> atStart)
    : analysis_(std::move(analysis)) {
    // Clears an earlier stop before the thread starts; done later, it could wipe out a new cancel.
    analysis_->resume();
    // One step, not sliced: the verdicts are those of a console run.
    thread_ = std::thread([this, atStart]() {
        if (atStart) atStart();
        if (analysis_->step()) finished_.store(true, std::memory_order_release);
    });
}

AnalysisWorker::~AnalysisWorker() { cancel(); }

void AnalysisWorker::cancel() {
    // After take() nothing is left to stop.
    if (!analysis_) return;
    analysis_->stop();
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<GameAnalysis> AnalysisWorker::take() {
    if (thread_.joinable()) thread_.join();
    return std::move(analysis_);
}

#endif
