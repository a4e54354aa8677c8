// passant-server: the game's online leaderboard. See server/README.md for the API.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "server/http_api.h"
#include "server/service.h"
#include "server/settings.h"
#include "server/store.h"

namespace {

// A signal handler receives only the signal number, so it finds the server through this pointer.
httplib::Server* runningServer = nullptr;

void stopOnSignal(int) {
    if (runningServer != nullptr) runningServer->stop();
}

int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Request threads and the background worker all log, and the lock keeps their lines whole.
std::mutex logLock;

// One line to stderr; anything unprintable that came from outside shows as '?'.
void logLine(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        // Line breaks are replaced too, so outside text cannot start a log line of its own.
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would turn into question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    std::lock_guard<std::mutex> hold(logLock);
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    server::Settings settings;
    std::string message;
    bool help = false;
    if (!server::readSettings(argc, argv, &settings, &message, &help)) {
        std::fprintf(stderr, "passant-server: %s\n%s", message.c_str(), server::settingsUsage());
        return 2;
    }
    if (help) {
        std::fputs(server::settingsUsage(), stdout);
        return 0;
    }
    // Declared before the service and the server, so it is destroyed after both.
    std::unique_ptr<server::Store> store;
    try {
        store = server::openStore(settings.database);
        store->migrate();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "passant-server: %s\n", e.what());
        return 1;
    }
    server::LeaderboardService service(*store, settings.limits, wallClockMs);

    httplib::Server http;
    server::installRoutes(http, service, settings, logLine);
    int port = settings.port;
    // Port 0 asks the system for a free port, and the number it gives is the one printed below.
    // Both branches end with a negative port on failure.
    if (port == 0) {
        port = http.bind_to_any_port(settings.address.c_str());
    } else if (!http.bind_to_port(settings.address.c_str(), port)) {
        port = -1;
    }
    if (port < 0) {
        std::fprintf(stderr, "passant-server: cannot listen on %s:%d\n", settings.address.c_str(),
                     settings.port);
        return 1;
    }

    // Records whose verifier went away (an instance stopped mid-verification) are taken up here.
    std::atomic<bool> stopping{false};
    std::mutex waitLock;
    std::condition_variable wake;
    std::thread worker([&]() {
        std::unique_lock<std::mutex> hold(waitLock);
        while (!stopping) {
            // The lock is held only around the flag and the wait. Keeping it during the work would
            // make the shutdown below wait for the mutex.
            hold.unlock();
            try {
                // Repeats while the service reports more work, checking for a stop between two
                // records.
                while (!stopping && service.verifyAbandoned()) {
                }
                service.tidy();
            } catch (const std::exception& e) {
                logLine(std::string("worker: ") + e.what());
            }
            hold.lock();
            // The predicate ends the wait at once if the stop was already set, and ignores
            // spurious wake-ups.
            wake.wait_for(hold, std::chrono::milliseconds(settings.workerIntervalMs),
                          [&]() { return stopping.load(); });
        }
    });

    // Set before the handlers are installed, so a signal always finds the server.
    runningServer = &http;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::printf("passant-server listening on http://%s:%d (%s)\n", settings.address.c_str(), port,
                store->kind().c_str());
    // The next call blocks until the server stops, so a buffered line would stay unseen until
    // then.
    std::fflush(stdout);
    http.listen_after_bind();

    {
        // Taking the mutex keeps the change from falling between the worker's check and its sleep,
        // where the notification would be lost.
        std::lock_guard<std::mutex> hold(waitLock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
    return 0;
}
