/*
 * Takes a recorded game through up to three requests in a fixed order: sign in, open a session,
 * send the record. Each gives what a later one needs: the token goes into the header of the other
 * two, the session into the path of the last. A kept token skips the first and --session the
 * second. Local checks come before any request, and a failed step ends the run, so 0 is returned
 * only when the record itself is answered with 200.
 */
#include "tools/chess_console/submit_command.h"

#include <httplib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

// Reads the bytes unchanged, in binary mode. An empty file counts as read and gives an empty text;
// a file that cannot be opened leaves text alone.
bool readFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// The account file holds the token alone; only its owner may read it.
bool keepToken(const std::string& path, const std::string& token) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << token << "\n";
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // good() test below.
    out.close();
    return chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0 && out.good();
}

// A text field of an answer; empty when the answer is no object or the field no text.
std::string textIn(const std::string& body, const char* key) {
    // The last argument turns exceptions off: a body that is not JSON gives a discarded value,
    // which is no object.
    const json value = json::parse(body, nullptr, false);
    if (!value.is_object()) return "";
    auto found = value.find(key);
    return found != value.end() && found->is_string() ? found->get<std::string>() : "";
}

std::string firstLine(const std::string& text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

// Only a request without any response counts as no answer; an error status such as 404 is printed
// like any other.
void printAnswer(const char* what, const httplib::Result& answer) {
    if (!answer) {
        std::printf("%s: no answer (%s)\n", what, httplib::to_string(answer.error()).c_str());
        return;
    }
    std::printf("%s: %d %s\n", what, answer->status, firstLine(answer->body).c_str());
}

}  // namespace

int runSubmit(const ConsoleOptions& options) {
    if (options.service.empty() || options.recordFile.empty()) {
        std::fprintf(stderr, "chess-console: submit needs --service URL and --record FILE\n");
        return 2;
    }
    std::string record;
    if (!readFile(options.recordFile, &record)) {
        std::fprintf(stderr, "chess-console: cannot read %s\n", options.recordFile.c_str());
        return 1;
    }
    // Used for the check and the session's settings only. What is sent later is the text of the
    // file, not this value written out again.
    const json parsed = json::parse(record, nullptr, false);
    if (!parsed.is_object()) {
        std::fprintf(stderr, "chess-console: %s is not a JSON record\n",
                     options.recordFile.c_str());
        return 1;
    }

    httplib::Client client(options.service);
    if (!client.is_valid()) {
        std::fprintf(stderr, "chess-console: cannot use the address %s\n", options.service.c_str());
        return 2;
    }
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(60, 0);

    std::string token;
    // The result is ignored on purpose: a file that is not there yet leaves the token empty, which
    // leads to the sign-in.
    if (!options.accountFile.empty()) readFile(options.accountFile, &token);
    // Drops the line break that keepToken writes after the token, which must not get into the
    // header.
    token = firstLine(token);
    if (token.empty()) {
        httplib::Result made = client.Post("/v1/players", "", "application/json");
        // The first test guards the second, as there is no status to read without a response.
        if (!made || made->status != 201) {
            printAnswer("sign-in", made);
            return 1;
        }
        token = textIn(made->body, "token");
        // The secret is never printed: the account goes to its file or is used once.
        std::printf("sign-in: %d player %s, name \"%s\"\n", made->status,
                    textIn(made->body, "player").c_str(), textIn(made->body, "name").c_str());
        if (!options.accountFile.empty() && !keepToken(options.accountFile, token)) {
            std::fprintf(stderr, "chess-console: cannot write %s\n", options.accountFile.c_str());
            return 1;
        }
    }
    const httplib::Headers auth = {{"Authorization", "Bearer " + token}};

    std::string session = options.session;
    if (session.empty()) {
        // A field the record lacks is sent as null. value() would throw on anything but an object,
        // which the check on parsed has ruled out.
        const json setup = {{"level", parsed.value("level", json())},
                            {"humanColor", parsed.value("humanColor", json())},
                            {"timeLimitMinutes", parsed.value("timeLimitMinutes", json())}};
        httplib::Result opened = client.Post("/v1/games", auth, setup.dump(), "application/json");
        printAnswer("session", opened);
        if (!opened || opened->status != 201) return 1;
        session = textIn(opened->body, "session");
    }
    httplib::Result sent =
        client.Post(("/v1/games/" + session + "/record").c_str(), auth, record, "application/json");
    printAnswer("record", sent);
    return sent && sent->status == 200 ? 0 : 1;
}
