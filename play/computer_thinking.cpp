/*
 * Runs one deep search without holding up the frame loop. The constructor picks a pacing, sets
 * limits to match and, for a worker, starts the thread; step() then polls the worker or runs one
 * slice, and the destructor stops a worker not yet joined. The frame loop and the worker share
 * search_ and the flag workerDone_.
 */
#include "play/computer_thinking.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/runtime.h"
#include "rules/deep/levels.h"

namespace {

// A slice leaves most of a 60-frame budget to the frame's own work.
constexpr double SLICE_SECONDS = 0.004;
constexpr uint64_t SLICE_NODES = 1500;
#ifdef __linux__
constexpr int kWorkerNice = 10;
#endif

bool pacingChosen = false;
ComputerThinking::Pacing chosenPacing = ComputerThinking::Pacing::WorkerThread;

}  // namespace

ComputerThinking::Pacing ComputerThinking::defaultPacing() {
    if (engine::runtime().hasVirtualClock()) return Pacing::CountedSlices;
#ifdef __EMSCRIPTEN__
    return Pacing::TimeSlices;
#else
    return Pacing::WorkerThread;
#endif
}

void ComputerThinking::setPacing(Pacing pacing) {
    pacingChosen = true;
    chosenPacing = pacing;
}

void ComputerThinking::resetPacing() { pacingChosen = false; }

ComputerThinking::Pacing ComputerThinking::pacing() {
    return pacingChosen ? chosenPacing : defaultPacing();
}

ComputerThinking::ComputerThinking(const DeepRoot& root, int level, int clockSeconds)
    : pacing_(pacing()) {
#ifdef __EMSCRIPTEN__
    // A pacing set by hand may still ask for a thread, which this build does not start.
    if (pacing_ == Pacing::WorkerThread) pacing_ = Pacing::TimeSlices;
#endif
    DeepLimits limits = pacing_ == Pacing::CountedSlices ? deepCountedLimits(level)
                                                         : deepTimedLimits(level, clockSeconds);
    search_ = std::make_unique<DeepSearch>(root, limits);
#ifndef __EMSCRIPTEN__
    if (pacing_ == Pacing::WorkerThread) {
        // Started last, since the thread uses search_ at once.
        worker_ = std::thread([this]() {
#ifdef __linux__
            // The frame loop comes first where the two share a core.
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
            search_->run();
            workerDone_.store(true, std::memory_order_release);
        });
    }
#endif
}

ComputerThinking::~ComputerThinking() {
#ifndef __EMSCRIPTEN__
    // False once step() has joined the thread. Otherwise the thread must end before search_ goes
    // away, and destroying a joinable std::thread would end the program.
    if (worker_.joinable()) {
        search_->stop();
        worker_.join();
    }
#endif
}

bool ComputerThinking::step() {
    // Further calls neither search on nor join the thread twice.
    if (done_) return true;
    switch (pacing_) {
        case Pacing::WorkerThread:
#ifndef __EMSCRIPTEN__
            // Pairs with the release store in the worker, so what run() wrote is visible here
            // before result() is read.
            if (workerDone_.load(std::memory_order_acquire)) {
                worker_.join();
                done_ = true;
            }
#endif
            break;
        case Pacing::TimeSlices:
            done_ = search_->run(0, SLICE_SECONDS);
            break;
        case Pacing::CountedSlices:
            done_ = search_->run(SLICE_NODES, 0);
            break;
    }
    return done_;
}
