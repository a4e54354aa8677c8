// One exchange with the leaderboard service over HTTP, never on the frame loop: send() hands the
// request to the transport and returns at once; the answer comes back to its caller from poll(),
// which the frame loop calls. The native transport sends from a worker thread of its own, the
// browser's through fetch.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct ServiceRequest {
    std::string method;  // "GET", "POST", "PUT"
    std::string path;    // "/v1/players"
    std::string body;    // JSON; empty for none
    std::string token;   // the account's bearer token; empty for none
};

struct ServiceAnswer {
    int status = 0;  // 0: no answer at all (offline, refused, timed out)
    std::string body;
};

class ServiceTransport {
  public:
    using Done = std::function<void(const ServiceAnswer&)>;
    virtual ~ServiceTransport() = default;
    virtual void send(const ServiceRequest& request, Done done) = 0;
    // Hands the answers that came in to their callers; true while a request is still out.
    virtual bool poll() = 0;
    // True once after the host saw the network come back (the browser's "online" event).
    virtual bool networkReturned() { return false; }
};

// The host's transport to the service at `address` ("http://127.0.0.1:8787").
std::unique_ptr<ServiceTransport> makeServiceTransport(const std::string& address);
