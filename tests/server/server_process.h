// A passant-server of the build (PASSANT_BIN) run for one test on a free port of 127.0.0.1, its
// log kept in a file; stopped with SIGTERM at the end, or killed at once with killNow.
#pragma once

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace servertest {

// Owns one child process from the constructor to the first stop or killNow. It can't be copied,
// since two owners would signal and wait for the same pid.
class ServerProcess {
  public:
    // Blocks until the child has printed a whole line or closed its output, for about 60 seconds
    // at most, and throws when no address was read.
    ServerProcess(std::vector<std::string> args, const std::string& logPath) : logPath_(logPath) {
        const char* bin = std::getenv("PASSANT_BIN");
        std::string program = std::string(bin ? bin : "build/bin") + "/passant-server";
        args.insert(args.begin(), {program, "--port", "0", "--address", "127.0.0.1"});
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            // In the child, standard output goes to the pipe the parent reads and standard error
            // to the log file.
            dup2(out[1], 1);
            FILE* log = std::fopen(logPath.c_str(), "w");
            if (log) dup2(fileno(log), 2);
            close(out[0]);
            std::vector<char*> argv;
            // The pointers lead into the strings of args, which stay alive until execv replaces
            // the process; execv needs the closing null.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the buffered output
            // copied from the test program.
            _exit(127);
        }
        // While the parent held this end open, read would never report the end of output from a
        // child that died early.
        close(out[1]);
        // The first line says where it listens: "... listening on http://127.0.0.1:PORT (...)".
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buffer[256];
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        firstLine_ = line;
        std::size_t colon = line.find("127.0.0.1:");
        if (colon == std::string::npos) {
            // The destructor doesn't run when a constructor throws, so the child is stopped and
            // reaped here.
            stop();
            throw std::runtime_error("passant-server did not start: " + line + log());
        }
        // The text searched for is 10 characters long, so this starts at the port; atoi stops at
        // the first character that isn't a digit.
        port_ = std::atoi(line.c_str() + colon + 10);
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(120, 0);
        return c;
    }
    std::string log() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void killNow() { end(SIGKILL); }
    void stop() { end(SIGTERM); }

  private:
    // Waits for the child to end, then sets pid_ to -1, so the destructor after killNow does
    // nothing. The guard also matters because kill with -1 would signal every process it may
    // reach.
    void end(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    std::string logPath_;
    std::string firstLine_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace servertest
