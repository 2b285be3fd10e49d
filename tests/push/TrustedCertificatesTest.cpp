// https against a real TLS server on this machine (openssl s_server with a
// certificate made for the test): an answer is taken only from a server the
// trusted certificates vouch for, as a phone's build will hand them in.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/web/WebRequest.h"
#include "shared/GameWorld.h"
#include "shared/World.h"

namespace pushtest {
namespace {

using ::testing::HasSubstr;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A port nobody listens on a moment ago.
int FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // sin_port stays zero from the braces, which asks the kernel for an unused port at bind;
    // getsockname then writes the chosen number back into the same struct.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

// Owns one openssl child process together with the certificate and key it serves. The constructor
// makes the files, forks the server and polls it for up to 200 tries; the destructor ends the
// child and reaps it.
class TlsServer {
public:
    explicit TlsServer(const std::string& folder) : cert_(folder + "/cert.pem"), key_(folder + "/key.pem") {
        // -nodes writes the key without a passphrase, since s_server runs with nobody to type one.
        // The client asks for a bare IP, so the certificate needs an IP entry in subjectAltName to
        // match.
        std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout " + key_ + " -out " + cert_ + " >/dev/null 2>&1";
        made_ = std::system(make.c_str()) == 0;
        if (!made_) return;
        port_ = FreePort();
        pid_ = ::fork();
        // Both streams are redirected before exec because open descriptors pass to the new
        // program. execlp returns only on failure, and _exit then ends the child without running
        // the test process's exit handlers.
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::string accept = "127.0.0.1:" + std::to_string(port_);
            ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                     cert_.c_str(), "-key", key_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Up once it takes a connection.
        for (int i = 0; i < 200; ++i) {
            int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port_));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(s);
            if (up) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~TlsServer() {
        // pid_ is still -1 when the certificate or the fork failed, and kill with -1 would signal
        // every process this user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ok() const { return made_ && pid_ > 0; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Certificate() const { return ReadAll(cert_); }

private:
    std::string cert_, key_;
    bool made_ = false;
    int port_ = 0;
    pid_t pid_ = -1;
};

class TrustedCertificates : public ::testing::Test, public gametest::World {
protected:
    // The certificates are set on the class, not on a request, so they are replaced here lest this
    // test's own carry over into a later test.
    ~TrustedCertificates() override {
        Stop();
        kel::WebRequest::TrustCertificates("");
    }
    std::shared_ptr<kel::WebRequest> Get(const std::string& url) {
        auto request = kel::WebRequest::GetText(url);
        // 20000 turns with a sleep of half a millisecond wait at least ten seconds. The request
        // comes back even when it is unfinished, so callers check IsDone before they read the
        // outcome.
        for (int i = 0; i < 20000 && !request->IsDone(); ++i) {
            engine->Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return request;
    }
    gametest::ScratchFolder folder;
};

TEST_F(TrustedCertificates, AnAnswerComesOnlyFromAServerTheyVouchFor) {
    TlsServer server(folder.Path());
    ASSERT_TRUE(server.Ok()) << "openssl could not make a certificate or start a server";

    auto unknown = Get(server.Url());  // the system's bundle knows no such certificate
    ASSERT_TRUE(unknown->IsDone());
    EXPECT_TRUE(unknown->Failed());

    // The certificate is self-signed, so the server's own certificate also serves as the root that
    // vouches for it.
    kel::WebRequest::TrustCertificates(server.Certificate());
    auto vouched = Get(server.Url());
    ASSERT_TRUE(vouched->IsDone());
    EXPECT_FALSE(vouched->Failed()) << vouched->Error();
    EXPECT_THAT(vouched->Text(), HasSubstr("s_server"));

    // A bundle with no certificate of that server's vouches for nothing.
    kel::WebRequest::TrustCertificates("-----BEGIN CERTIFICATE-----\nnot one\n-----END CERTIFICATE-----\n");
    auto wrong = Get(server.Url());
    ASSERT_TRUE(wrong->IsDone());
    EXPECT_TRUE(wrong->Failed());
}

}  // namespace
}  // namespace pushtest
