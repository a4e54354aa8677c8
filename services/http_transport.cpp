// The desktop's and the headless host's transport: cpp-httplib's client on one worker thread,
// one request at a time in the order sent; answers wait in a list until the frame loop takes them.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "services/service_transport.h"

namespace {

constexpr int kConnectSeconds = 3;
constexpr int kReadSeconds = 10;

// What the worker and the frame loop share; the worker keeps it alive after the transport goes,
// so that closing the game never waits for a request that is out.
struct Exchange {
    ServiceRequest request;
    ServiceTransport::Done done;
    ServiceAnswer answer;
};

struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Exchange> waiting;
    std::deque<Exchange> answered;
    int out = 0;
    bool stopping = false;
};

ServiceAnswer exchangeWith(httplib::Client& client, const ServiceRequest& request) {
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    const char* type = "application/json";
    httplib::Result result = request.method == "GET" ? client.Get(request.path.c_str(), headers)
                             : request.method == "PUT"
                                 ? client.Put(request.path.c_str(), headers, request.body, type)
                                 : client.Post(request.path.c_str(), headers, request.body, type);
    ServiceAnswer answer;
    if (result) {
        answer.status = result->status;
        answer.body = result->body;
    }
    return answer;
}

void work(std::shared_ptr<Shared> shared, std::string address) {
    httplib::Client client(address);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kReadSeconds, 0);
    client.set_write_timeout(kReadSeconds, 0);
    for (;;) {
        Exchange exchange;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&]() { return shared->stopping || !shared->waiting.empty(); });
            if (shared->stopping) return;
            exchange = std::move(shared->waiting.front());
            shared->waiting.pop_front();
        }
        exchange.answer = exchangeWith(client, exchange.request);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->answered.push_back(std::move(exchange));
    }
}

class HttpTransport : public ServiceTransport {
  public:
    explicit HttpTransport(const std::string& address) : shared_(std::make_shared<Shared>()) {
        std::thread(work, shared_, address).detach();
    }
    ~HttpTransport() override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        // The callers' functions are not called any more.
        shared_->waiting.clear();
        shared_->answered.clear();
        shared_->wake.notify_all();
    }

    void send(const ServiceRequest& request, Done done) override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->waiting.push_back({request, std::move(done), {}});
        ++shared_->out;
        shared_->wake.notify_all();
    }

    bool poll() override {
        std::deque<Exchange> done;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            done.swap(shared_->answered);
            shared_->out -= static_cast<int>(done.size());
        }
        for (Exchange& exchange : done) {
            if (exchange.done) exchange.done(exchange.answer);
        }
        std::lock_guard<std::mutex> lock(shared_->mutex);
        return shared_->out > 0;
    }

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace

std::unique_ptr<ServiceTransport> makeServiceTransport(const std::string& address) {
    return std::make_unique<HttpTransport>(address);
}
