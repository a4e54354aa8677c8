#include "play/review_analysis.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <utility>

#include "play/computer_thinking.h"

namespace {

// Headless frames carry no budget, only the need to repeat: bigger slices than the computer's
// own keep a review's frames few.
constexpr uint64_t kSliceNodes = 20000;
// The browser's frame keeps most of its 16.7 ms for drawing.
constexpr double kSliceSeconds = 0.006;
#ifdef __linux__
constexpr int kWorkerNice = 10;
#endif

}  // namespace

ReviewAnalysis::ReviewAnalysis(AnalysisPlan plan, std::vector<PositionVerdict> known)
    : plan_(std::move(plan)) {
    pacing_ = ComputerThinking::pacing();
#ifdef __EMSCRIPTEN__
    if (pacing_ == ComputerThinking::Pacing::WorkerThread)
        pacing_ = ComputerThinking::Pacing::TimeSlices;
#endif
    // Time slices keep the node bound: the page's verdicts are those of the headless host.
    DeepLimits limits = pacing_ == ComputerThinking::Pacing::WorkerThread ? analysisTimedLimits()
                                                                          : analysisCountedLimits();
    analysis_ = std::make_unique<GameAnalysis>(plan_, limits, std::move(known));
    verdicts_ = analysis_->verdicts();
    done_ = analysis_->done();
    startWorker();
}

ReviewAnalysis::~ReviewAnalysis() { cancel(); }

void ReviewAnalysis::startWorker() {
#ifndef __EMSCRIPTEN__
    if (pacing_ != ComputerThinking::Pacing::WorkerThread || done_ || !analysis_) return;
    worker_ = std::make_unique<AnalysisWorker>(std::move(analysis_), []() {
#ifdef __linux__
        // The frame loop comes first where the two share a core.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
    });
#endif
}

bool ReviewAnalysis::step() {
    if (done_) return true;
    switch (pacing_) {
        case ComputerThinking::Pacing::CountedSlices:
            done_ = analysis_->step(kSliceNodes, 0);
            verdicts_ = analysis_->verdicts();
            break;
        case ComputerThinking::Pacing::TimeSlices:
            done_ = analysis_->step(0, kSliceSeconds);
            verdicts_ = analysis_->verdicts();
            break;
        case ComputerThinking::Pacing::WorkerThread:
#ifndef __EMSCRIPTEN__
            if (!worker_) {
                startWorker();  // after a cancel
            } else if (worker_->finished()) {
                collect();
            }
#endif
            break;
    }
    return done_;
}

int ReviewAnalysis::positionsDone() const {
#ifndef __EMSCRIPTEN__
    if (worker_) return worker_->positionsDone();
#endif
    return analysis_ ? analysis_->positionsDone() : 0;
}

int ReviewAnalysis::positionCount() const { return static_cast<int>(plan_.positions.size()); }

void ReviewAnalysis::cancel() {
#ifndef __EMSCRIPTEN__
    if (!worker_) return;
    worker_->cancel();
    collect();
#endif
}

void ReviewAnalysis::collect() {
#ifndef __EMSCRIPTEN__
    analysis_ = worker_->take();
    worker_.reset();
    verdicts_ = analysis_->verdicts();
    done_ = analysis_->done();
#endif
}
