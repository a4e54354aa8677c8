// The page's transport: the browser's fetch, asynchronous; its answer comes back through
// passant_service_answer and waits there for the frame loop (which the answer wakes).
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "services/service_transport.h"

namespace {

// After ten seconds the request is aborted and ends like any other failure, with status 0.
constexpr int kTimeoutMs = 10000;

struct Answered {
    int id;
    ServiceAnswer answer;
};

// Shared between the page's callback, which adds answers, and poll(), which takes them out.
std::vector<Answered>& answered() {
    static std::vector<Answered> list;
    return list;
}

}  // namespace

// status 0: no answer (offline, refused, timed out). body is the page's string, freed here.
extern "C" EMSCRIPTEN_KEEPALIVE void passant_service_answer(int id, int status, char* body) {
    ServiceAnswer answer;
    answer.status = status;
    // The page passes null when it could not allocate the text; the status still gets through,
    // with no body.
    if (body != nullptr) {
        answer.body = body;
        std::free(body);
    }
    // Just queued: the request's callback runs later from poll(), inside the frame loop and not
    // inside the browser's event.
    answered().push_back({id, std::move(answer)});
}

namespace {

// Set by the browser's event and cleared by networkReturned().
bool& cameOnline() {
    static bool online = false;
    return online;
}

}  // namespace

// The browser says the network is back.
extern "C" EMSCRIPTEN_KEEPALIVE void passant_service_online() { cameOnline() = true; }

// clang-format off
EM_JS(void, passant_service_watch_network, (), {
    window.addEventListener('online', function() {
        // The flag is set before the wake, so the frame loop finds it when it runs.
        _passant_service_online();
        _passant_host_wake();
    });
});

// All the C strings, the url too, are read before this call returns; the caller can therefore pass
// pointers into temporaries. An empty token or body sends no header for it.
EM_JS(void, passant_service_fetch, (int id, const char* method, const char* url, const char* body,
                                    const char* token, int timeoutMs), {
    var m = UTF8ToString(method), t = UTF8ToString(token), b = UTF8ToString(body);
    var headers = {};
    if (t) headers['Authorization'] = 'Bearer ' + t;
    if (b) headers['Content-Type'] = 'application/json';
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = setTimeout(function() { if (controller) controller.abort(); }, timeoutMs);
    var options = { method: m, headers: headers, cache: 'no-store' };
    if (m !== 'GET') options.body = b;
    if (controller) options.signal = controller.signal;
    fetch(UTF8ToString(url), options)
        .then(function(r) { return r.text().then(function(text) { return [r.status, text]; }); })
        .catch(function() { return [0, String()]; })
        .then(function(got) {
            // Reached after success and failure alike, since the catch above turns an error into
            // status 0 with an empty text.
            clearTimeout(timer);
            // The byte length leaves out the closing zero, hence the 1: "é" is 2 bytes and needs
            // 3.
            var size = lengthBytesUTF8(got[1]) + 1;
            var ptr = _malloc(size);
            if (ptr) stringToUTF8(got[1], ptr, size);
            _passant_service_answer(id, got[0], ptr);
            _passant_host_wake();
        });
});
// clang-format on

namespace {

class FetchTransport : public ServiceTransport {
  public:
    explicit FetchTransport(const std::string& address) : address_(address) {
        // Static, so the page gets one listener however many transports are made.
        static bool watching = false;
        if (!watching) passant_service_watch_network();
        watching = true;
    }

    bool networkReturned() override {
        // Reading clears the flag: one return of the network is reported once, and several before
        // a read count as one.
        const bool returned = cameOnline();
        cameOnline() = false;
        return returned;
    }

    void send(const ServiceRequest& request, Done done) override {
        const int id = ++lastId_;
        waiting_[id] = std::move(done);
        passant_service_fetch(id, request.method.c_str(), (address_ + request.path).c_str(),
                              request.body.c_str(), request.token.c_str(), kTimeoutMs);
    }

    bool poll() override {
        std::vector<Answered> came;
        // Takes the whole list in one go, so the loop runs over its own copy and answers that come
        // later wait for the next poll.
        came.swap(answered());
        for (Answered& a : came) {
            auto found = waiting_.find(a.id);
            // One transport at a time: an unknown answer is of one that is gone.
            if (found == waiting_.end()) continue;
            // The callback is moved out and its entry erased before the call, because it may send
            // a new request and so change waiting_.
            Done done = std::move(found->second);
            waiting_.erase(found);
            if (done) done(a.answer);
        }
        // True while a request is still open, including those sent by the callbacks just run.
        return !waiting_.empty();
    }

  private:
    std::string address_;
    std::map<int, Done> waiting_;
    // Shared by all transports, so a new one doesn't reuse the ids of the last, and a late answer
    // to the old one can't reach a wrong callback.
    static inline int lastId_ = 0;
};

}  // namespace

std::unique_ptr<ServiceTransport> makeServiceTransport(const std::string& address) {
    return std::make_unique<FetchTransport>(address);
}
