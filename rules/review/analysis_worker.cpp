#include "rules/review/analysis_worker.h"

#ifndef __EMSCRIPTEN__

#include <utility>

namespace {

// Nodes between looks at the cancel flag: a few milliseconds of search.
constexpr uint64_t kSliceNodes = 8192;

}  // namespace

AnalysisWorker::AnalysisWorker(std::unique_ptr<GameAnalysis> analysis)
    : analysis_(std::move(analysis)) {
    thread_ = std::thread([this]() {
        while (!cancelled_.load(std::memory_order_relaxed)) {
            if (analysis_->step(kSliceNodes)) {
                finished_.store(true, std::memory_order_release);
                return;
            }
        }
    });
}

AnalysisWorker::~AnalysisWorker() { cancel(); }

void AnalysisWorker::cancel() {
    cancelled_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<GameAnalysis> AnalysisWorker::take() {
    if (thread_.joinable()) thread_.join();
    return std::move(analysis_);
}

#endif
