// Web requests on their own: which addresses go out, redirects, caps, time,
// "file://" reads confined to the data folder, and requests nobody waits for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebTransfers.h"
#include "shared/LoopbackServer.h"
#include "tests/push/HeldLookups.h"
#include "tests/push/Pictures.h"
#include "tests/push/PushWorld.h"

namespace pushtest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// An engine, a local server and a data folder of its own for one request test. Timeouts and the
// data folder are set on classes and would outlast the test, so the destructor puts both back.
class WebWorld : public gametest::World {
public:
    WebWorld() { kel::DataFolder::Set(data.string()); }
    ~WebWorld() {
        Stop();
        kel::WebRequest::SetTimeouts({});
        kel::DataFolder::Reset();
    }

    // Frames until the request is done (the server answers in real time).
    bool Wait(const std::shared_ptr<kel::WebRequest>& request, int maxFrames = 60000) {
        // Real time passes in the sleeps, not in the fixed frame step: 60000 turns of half a
        // millisecond give the server at least 30 seconds before Wait gives up and returns false.
        for (int i = 0; i < maxFrames && !request->IsDone(); ++i) {
            engine->Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return request->IsDone();
    }

    gametest::ScratchFolder scratch;
    // Built from scratch, so it must stay declared after it. It is a subfolder, which leaves room
    // beside it for files that lie outside the data folder but are still removed with the test.
    fs::path data = fs::path(scratch.Path()) / "data";
    LoopbackServer server;
};

TEST(WebAddress, OnlyHttpsOrPlainHttpToThisMachine) {
    struct Case {
        // A std::string and not a char pointer, because one row holds a zero byte: its explicit
        // length of 29 keeps that byte and the b behind it, where a pointer would end the text at
        // 27.
        std::string url;
        bool allowed;
    };
    // Limits are tested from both sides: a host of 253 bytes passes and 254 fails, port 65535
    // passes while 0 and 65536 fail. The literal is split after \xBC because the c of "cher" is a
    // hex digit and would otherwise join the escape.
    const Case cases[] = {
        {"https://push.kelvorin.org/game/push/x.csv", true},
        {"HTTPS://push.kelvorin.org/", true},
        {"https://push.kelvorin.example/x", false},  // reserved names never resolve: no lookup
        {"https://push.kelvorin.example./x", false},
        {"https://a.invalid/x", false},
        {"https://test/x", false},
        {"https://example.org.test/x", false},
        {"https://testing.org/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.45.6.7/x", true},
        {"http://127.1/x", true},  // IPv4 in its short and old forms is still this machine
        {"http://0x7f.0.0.1/x", true},
        {"http://2130706433/x", true},
        {"http://localhost:1/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:9/x", true},
        {"http://[0:0::1]/x", true},
        {"http://push.kelvorin.org/x", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://localhost.evil.example/x", false},
        {"http://localhost./x", false},
        {"http://128.0.0.1/x", false},
        {"http://[::2]/x", false},
        {"http://[::ffff:127.0.0.1]/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/x", false},
        {"//127.0.0.1/x", false},
        {"127.0.0.1/x", false},
        {"", false},
        // Hostile forms: refused whatever host they seem to name.
        {"http://127.0.0.1@evil.example/x", false},
        {"https://push.kelvorin.org@evil.org/x", false},
        {"https://user:pw@push.kelvorin.org/x", false},
        {"https://evil.org\\@push.kelvorin.org/x", false},
        {"https://push.kelvorin.org/a b", false},
        {"https://push.kelvorin.org/a\tb", false},
        {"https://push.kelvorin.org/a\x7f", false},
        {std::string("https://push.kelvorin.org/a\0b", 29), false},
        {"https://push.kelvorin.org:0/x", false},
        {"https://push.kelvorin.org:65536/x", false},
        {"https://push.kelvorin.org:-1/x", false},
        {"https://push.kelvorin.org:443:443/x", false},
        {"https://pu%73h.org/", false},
        {"https://b\xC3\xBC" "cher.de/", false},  // a name outside ASCII: punycode it
        {"https://[fe80::1%25eth0]/x", false},
        {"https://[::1/x", false},
        {"https:/push.kelvorin.org/", false},
        {"https:///push.kelvorin.org/", false},
        {"https://" + std::string(254, 'a') + "/", false},
        {"https://a.org/" + std::string(kel::web::kMaxAddressBytes, 'a'), false},
        // Odd but sound: still fetched, as before.
        {"https://push.kelvorin.org:65535/x", true},
        {"https://push.kelvorin.org:0443/x", true},
        {"https://push.kelvorin.org:/x", true},
        {"https://push_kelvorin.org/a?b=c#d", true},
        {"https://push.kelvorin.org/b\xC3\xBC" "cher", true},
        {"https://" + std::string(253, 'a') + "/", true},
    };
    // CheckAddress answers with the reason for a refusal, so an empty string means the address may
    // be used.
    for (const Case& c : cases) EXPECT_EQ(kel::web::CheckAddress(c.url).empty(), c.allowed) << c.url;
}

// What the checks and the connection see: the host connected to, written one
// way, the port and what is asked of the server; and one line on a refusal.
TEST(WebAddress, PartsAreWhatIsConnectedTo) {
    struct Case {
        const char* url;
        const char* host;  // "" = refused, `target` then holds words of the reason
        int port;
        const char* target;
    };
    // Numeric hosts come out in one spelling: octal 0177 and hex 0x7f are both 127, and in 127.1
    // the last part fills the three remaining bytes. Port 0 means none was written. The fragment
    // after # is dropped, and a query without a path gets a slash in front.
    const Case cases[] = {
        {"https://Push.Kelvorin.org", "Push.Kelvorin.org", 0, "/"},
        {"https://push.kelvorin.org:8443/a/b?c=d#e", "push.kelvorin.org", 8443, "/a/b?c=d"},
        {"https://push.kelvorin.org?x", "push.kelvorin.org", 0, "/?x"},
        {"http://127.1:80/x", "127.0.0.1", 80, "/x"},
        {"http://0177.0.0.1/", "127.0.0.1", 0, "/"},
        {"http://127.0.0.1./", "127.0.0.1", 0, "/"},
        {"https://0x7f000001/", "127.0.0.1", 0, "/"},
        {"https://[0:0:0:0:0:0:0:1]:9/", "[::1]", 9, "/"},
        {"https://[::FFFF:127.0.0.1]/", "[::ffff:127.0.0.1]", 0, "/"},
        {"https://127.0.0.256/", "", 0, "no IPv4 address"},
        {"https://1.2.3.4.5/", "", 0, "no IPv4 address"},
        {"https://[zz::1]/", "", 0, "no IPv6 address"},
        {"https://[::1]x/", "", 0, "after the IPv6 host"},
        {"https://a@b.org/", "", 0, "user name"},
        {"https://a.org\\b/", "", 0, "backslash"},
        {"https://a.org:99999/", "", 0, "the port 99999"},
        {"https://pu$h.org/", "", 0, "the host pu$h.org"},
        {"https://:443/", "", 0, "no host"},
        {"https:a.org", "", 0, "no // after https:"},
        {"a.org/x", "", 0, "no scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        kel::web::ParsedAddress parsed = kel::web::ParseAddress(c.url);
        // Checked for refused rows as well: an address with an error must leave the host empty, so
        // that no caller can connect to a half-parsed one.
        EXPECT_EQ(parsed.host, c.host);
        if (*c.host) {
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.port, c.port);
            EXPECT_EQ(parsed.target, c.target);
        } else {
            EXPECT_THAT(parsed.error, StartsWith("not a web address: "));
            EXPECT_THAT(parsed.error, HasSubstr(c.target));
        }
    }
}

// What the browser, which shows the page no connection, refuses by the name.
TEST(WebAddress, NamesOfThisMachineInEveryForm) {
    struct Case {
        const char* host;
        bool here;
    };
    // The whole 0.x.x.x range counts as this machine along with 127.x.x.x, and an IPv4 address
    // mapped into IPv6 is judged by the IPv4 part. The empty name and a lone bracket are malformed
    // and simply give false.
    const Case cases[] = {
        {"localhost", true},         {"LOCALHOST.", true},    {"kelvorin.localhost", true},
        {"127.0.0.1", true},         {"127.9.9.9", true},     {"0.0.0.0", true},
        {"0.1.2.3", true},           {"[::1]", true},         {"[::]", true},
        {"[::ffff:127.0.0.1]", true}, {"[::FFFF:0.0.0.0]", true},
        {"localhost.org", false},    {"notlocalhost", false}, {"128.0.0.1", false},
        {"[::2]", false},            {"[::ffff:10.0.0.1]", false}, {"push.kelvorin.org", false},
        {"", false},                 {"[", false},
    };
    for (const Case& c : cases) EXPECT_EQ(kel::web::NamesThisMachine(c.host), c.here) << c.host;
}

// The first address is where the redirect comes from, the second where it leads; an empty answer
// lets it pass.
TEST(WebAddress, RedirectsMayNotLeadOntoThisMachine) {
    EXPECT_EQ(kel::web::CheckRedirect("http://127.0.0.1:1/a", "http://localhost:2/b"), "");
    EXPECT_EQ(kel::web::CheckRedirect("https://push.kelvorin.org/a", "https://cdn.kelvorin.org/b"), "");
    // Plain http to this machine passes CheckAddress by itself. It is the start at an outside host
    // that makes it forbidden here, and https to the same place does not help.
    EXPECT_NE(kel::web::CheckRedirect("https://push.kelvorin.org/a", "http://127.0.0.1/b"), "");
    EXPECT_NE(kel::web::CheckRedirect("https://push.kelvorin.org/a", "https://127.0.0.1/b"), "");
    // From https a redirect may not step down to plain http, even to a host of the same domain.
    EXPECT_NE(kel::web::CheckRedirect("https://push.kelvorin.org/a", "http://cdn.kelvorin.org/b"), "");
}

TEST(WebAddress, PathSegmentsKeepTheirSpecialCharacters) {
    EXPECT_EQ(kel::web::EncodePathSegment("en-1_a.b~.jpg"), "en-1_a.b~.jpg");
    // The percent sign is encoded too, or "d%e" could be read back as an escape. The slash becomes
    // %2F so that a name with a slash stays one segment and opens no folder.
    EXPECT_EQ(kel::web::EncodePathSegment("a b?c#d%e/f"), "a%20b%3Fc%23d%25e%2Ff");
    // Escapes work on UTF-8 bytes, not on characters: this one character is three bytes and
    // becomes three escapes with upper-case digits.
    EXPECT_EQ(kel::web::EncodePathSegment("图"), "%E5%9B%BE");
}

TEST(WebRequest, RefusedAddressesFailAtOnceWithoutAConnection) {
    WebWorld w;
    auto request = kel::WebRequest::GetText("ftp://127.0.0.1:" + std::to_string(1) + "/x");
    EXPECT_TRUE(request->Failed());
    EXPECT_THAT(request->Error(), HasSubstr("ftp"));
    // The transfer system joins the engine with the first request that really needs it. A refusal
    // comes before that, inside GetText, which is also why no frame has to run before Failed is
    // read.
    EXPECT_EQ(w.engine->GetSystem<kel::WebTransfers>(), nullptr) << "nothing joined the frame";
}

TEST(WebRequest, WithoutAnEngineAWebRequestFails) {
    // No WebWorld is made here, so there is no engine to carry the request. The address itself is
    // an allowed one, which leaves the missing engine as the cause of the failure.
    gametest::ScratchFolder scratch;
    auto request = kel::WebRequest::GetText("http://127.0.0.1:1/x");
    EXPECT_TRUE(request->Failed());
    EXPECT_THAT(request->Error(), HasSubstr("no engine"));
}

TEST(WebRequest, TextArrivesOnALaterFrame) {
    WebWorld w;
    w.server.Set("/t", Ok("hello\r\n"));
    auto request = kel::WebRequest::GetText(w.server.Url("/t"));
    // Even a quick answer is taken in by a frame, so the caller can rely on an unfinished request
    // right after the call.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(w.Wait(request));
    EXPECT_FALSE(request->Failed()) << request->Error();
    EXPECT_EQ(request->Text(), "hello\r\n");
}

TEST(WebRequest, FollowsUpToThreeCheckedRedirects) {
    WebWorld w;
    w.server.Set("/r1", Redirect(302, w.server.Url("/r2")));
    w.server.Set("/r2", Redirect(301, "/r3"));  // relative targets resolve against the hop
    w.server.Set("/r3", Redirect(307, w.server.Url("/end")));
    // Starting at /r1 takes exactly three hops to /end. /r0 puts one more in front, so the same
    // chain then needs four and must fail.
    w.server.Set("/r0", Redirect(308, w.server.Url("/r1")));
    w.server.Set("/end", Ok("there"));

    auto three = kel::WebRequest::GetText(w.server.Url("/r1"));
    ASSERT_TRUE(w.Wait(three));
    EXPECT_EQ(three->Text(), "there") << three->Error();

    auto four = kel::WebRequest::GetText(w.server.Url("/r0"));
    ASSERT_TRUE(w.Wait(four));
    EXPECT_THAT(four->Error(), HasSubstr("more than 3 redirects"));
    // The single hit comes from the first request; the second chain was cut before its last hop
    // was fetched.
    EXPECT_EQ(w.server.Hits("/end"), 1);
}

// Names are only the first check: whatever a name looks like (curl itself
// resolves *.localhost to this machine), a request that
// did not start at this machine never connects to it, and neither does a hop
// that does not name it.
TEST(WebRequest, AddressesOfThisMachineAreRefusedByTheAddressConnectedTo) {
    WebWorld w;
    // The search from the end finds the colon before the port and keeps it, so a base ending in
    // :4321 gives ":4321", ready to follow a host.
    std::string port = w.server.Base().substr(w.server.Base().rfind(':'));
    const std::string targets[] = {"https://[::ffff:127.0.0.1]" + port + "/end", "https://0.0.0.0" + port + "/end",
                                   "https://[::]" + port + "/end", "https://kelvorin.localhost" + port + "/end"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // The same path gets a new target on each turn. Every target is tried both ways, as a
        // redirect from the local server and as the address first asked for, and must fail with
        // the same reason.
        w.server.Set("/go", Redirect(302, target));
        auto redirected = kel::WebRequest::GetText(w.server.Url("/go"));
        ASSERT_TRUE(w.Wait(redirected));
        EXPECT_THAT(redirected->Error(), HasSubstr("is this machine"));
        auto direct = kel::WebRequest::GetText(target);
        ASSERT_TRUE(w.Wait(direct));
        EXPECT_THAT(direct->Error(), HasSubstr("is this machine"));
    }
    EXPECT_EQ(w.server.Hits("/end"), 0);
}

TEST(WebRequest, StatusesOtherThan2xxAreErrors) {
    WebWorld w;
    w.server.Set("/gone", Status(410, "gone"));
    w.server.Set("/nowhere", Status(302));
    auto gone = kel::WebRequest::GetText(w.server.Url("/gone"));
    auto nowhere = kel::WebRequest::GetText(w.server.Url("/nowhere"));
    ASSERT_TRUE(w.Wait(gone));
    ASSERT_TRUE(w.Wait(nowhere));
    EXPECT_THAT(gone->Error(), StartsWith("HTTP 410"));
    // The body sent along with an error status is not handed on, so a caller cannot take an error
    // page for content.
    EXPECT_EQ(gone->Text(), "");
    EXPECT_THAT(nowhere->Error(), HasSubstr("without a target"));
}

TEST(WebRequest, TheCapIsTheLastByteAllowed) {
    WebWorld w;
    // A chunked answer announces no length, so the cap has to be counted while the bytes arrive:
    // 65536 bytes are accepted whole and 65537 are an error, not a shortened text.
    w.server.Set("/full", Chunked(std::string(kel::WebRequest::kMaxTextBytes, 'a')));
    w.server.Set("/over", Chunked(std::string(kel::WebRequest::kMaxTextBytes + 1, 'a')));
    auto full = kel::WebRequest::GetText(w.server.Url("/full"));
    auto over = kel::WebRequest::GetText(w.server.Url("/over"));
    ASSERT_TRUE(w.Wait(full));
    ASSERT_TRUE(w.Wait(over));
    EXPECT_EQ(full->Text().size(), kel::WebRequest::kMaxTextBytes) << full->Error();
    EXPECT_THAT(over->Error(), HasSubstr("larger than 65536 bytes"));
}

TEST(WebRequest, PicturesAreDecodedIntoTextures) {
    WebWorld w;
    w.server.Set("/p.png", Ok(Png3x2()));
    auto request = kel::WebRequest::GetPicture(w.server.Url("/p.png"));
    ASSERT_TRUE(w.Wait(request));
    ASSERT_NE(request->Picture(), nullptr) << request->Error();
    const kel::Texture& t = *request->Picture();
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 2);
    // A full channel is 255/255 and so exactly 1; the others, such as 128/255 or about 0.502, are
    // compared with a tolerance because they have no exact float.
    EXPECT_EQ(t.GetPixel(1, 0).g, 1.0f);
    EXPECT_NEAR(t.GetPixel(0, 1).a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(t.GetPixel(2, 1).b, 30 / 255.0f, 1e-6);
}

// A picture is decoded beside the frames, not in one: the bytes of a local
// file are there at once, yet the request is done only at a later frame end,
// and a broken picture fails the same way.
TEST(WebRequest, PicturesAreDecodedOffTheFrame) {
    WebWorld w;
    WriteFile(w.data / "p.png", Png3x2());
    // The complete eight-byte PNG signature stands in front, so a look at the first bytes lets
    // this file through and the failure has to come from the decoding itself.
    WriteFile(w.data / "broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest");
    auto good = kel::WebRequest::GetPicture("file://" + (w.data / "p.png").string());
    auto broken = kel::WebRequest::GetPicture("file://" + (w.data / "broken.png").string());
    EXPECT_FALSE(good->IsDone());
    EXPECT_FALSE(broken->IsDone());
    // Both files are already read, yet they count as in flight until their decoding has ended and
    // a frame has picked up the result.
    EXPECT_EQ(w.engine->GetSystem<kel::WebTransfers>()->InFlight(), 2u);
    ASSERT_TRUE(w.Wait(good));
    ASSERT_TRUE(w.Wait(broken));
    ASSERT_NE(good->Picture(), nullptr) << good->Error();
    EXPECT_EQ(good->Picture()->width, 3);
    EXPECT_TRUE(broken->Failed());
    EXPECT_EQ(w.engine->GetSystem<kel::WebTransfers>()->InFlight(), 0u);
}

TEST(WebRequest, TheTimeoutEndsASlowAnswer) {
    WebWorld w;
    // Short limits keep the test quick. The answer is held and not released here, so the timeout
    // is what ends the request.
    kel::WebRequest::SetTimeouts({std::chrono::milliseconds(1000), std::chrono::milliseconds(200)});
    w.server.Set("/slow", Held("late"));
    auto request = kel::WebRequest::GetText(w.server.Url("/slow"));
    ASSERT_TRUE(w.Wait(request));
    EXPECT_THAT(request->Error(), StartsWith("Timeout was reached"));
}

TEST(WebRequest, ARequestNobodyHoldsIsDropped) {
    WebWorld w;
    w.server.Set("/slow", Held("late"));
    auto request = kel::WebRequest::GetText(w.server.Url("/slow"));
    auto* transfers = w.engine->GetSystem<kel::WebTransfers>();
    ASSERT_NE(transfers, nullptr);
    EXPECT_EQ(transfers->InFlight(), 1u);
    // This was the test's own hold on the request. The transfer must not count as a holder, or the
    // request would keep itself alive; the next frame notices and drops it.
    request.reset();
    w.engine->Frame(1.0f / 60);
    EXPECT_EQ(transfers->InFlight(), 0u);
}

TEST(WebRequest, ClosingTheEngineFailsWhatIsStillRunning) {
    WebWorld w;
    w.server.Set("/slow", Held("late"));
    auto request = kel::WebRequest::GetText(w.server.Url("/slow"));
    w.engine->Frame(1.0f / 60);
    w.engine.reset();
    // The request outlives its engine. It has to end with an error, since no later frame could
    // finish it and a caller waiting for IsDone would wait forever.
    EXPECT_TRUE(request->Failed());
    EXPECT_THAT(request->Error(), HasSubstr("engine closed"));
}

// A name server that never answers holds neither the frame that lets its
// request go nor the engine's close: the lookup is left to end on its own.
TEST(WebRequest, ALookupThatNeverEndsHoldsNoFrameAndNoClose) {
    struct Case {
        const char* name;
        // The request is passed by reference so that reset lets go of the test's own pointer; with
        // a copy the original would still hold the request and nothing would be dropped.
        std::function<void(WebWorld&, std::shared_ptr<kel::WebRequest>&)> leave;
    };
    const Case cases[] = {
        {"the request let go", [](WebWorld& w, auto& request) { request.reset(); w.engine->Frame(1.0f / 60); }},
        {"the engine closed", [](WebWorld& w, auto&) { w.engine.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because the second case destroys the engine.
        WebWorld w;
        HeldLookups lookups;
        auto request = kel::WebRequest::GetText(std::string("https://") + kHeldHost + "/game/push/x.csv");
        // Frames and short waits take turns, as the lookup may need frames to get started. 200
        // rounds of up to 10 ms allow about two seconds.
        for (int i = 0; i < 200 && !lookups.WaitUntilHeld(std::chrono::milliseconds(10)); ++i)
            w.engine->Frame(1.0f / 60);
        ASSERT_TRUE(lookups.StillHeld()) << "the lookup never started";
        c.leave(w, request);
        // The lookup being still stuck after leave has returned is the proof that neither way out
        // waited for it.
        EXPECT_TRUE(lookups.StillHeld()) << "waited for the lookup to end";
    }
}

// "file://" reads the data folder and nothing else, however the path is written.
TEST(WebRequest, FileAddressesReadOnlyInsideTheDataFolder) {
    WebWorld w;
    fs::path outside = fs::path(w.scratch.Path()) / "outside.txt";
    WriteFile(outside, "secret");
    WriteFile(w.data / "inside.txt", "mine");
    fs::create_directories(w.data / "sub");
    WriteFile(w.data / "sub" / "deep.txt", "deeper");
    // Three links test the resolved path and not the written one: link.txt looks inside but leads
    // out, alias.txt stays inside and is allowed, and up is a folder link through which
    // outside.txt could be reached.
    fs::create_symlink(outside, w.data / "link.txt");
    fs::create_symlink(w.data / "inside.txt", w.data / "alias.txt");
    fs::create_symlink(w.scratch.Path(), w.data / "up");
    WriteFile(w.data / "big.txt", std::string(kel::WebRequest::kMaxTextBytes + 1, 'b'));
    std::string d = w.data.string();
    // A sibling whose name starts with the data folder's is not inside it.
    fs::create_directories(d + "-old");
    WriteFile(fs::path(d + "-old") / "secret.txt", "secret");

    struct Case {
        std::string url;
        std::string text;  // "" = refused
    };
    // The path is judged after ".." and links are resolved, so sub/../inside.txt is fine. A folder
    // is no file to read and is refused, as are a host name after the slashes and an address
    // without them.
    const Case cases[] = {
        {"file://" + d + "/inside.txt", "mine"},
        {"file:///" + d + "/inside.txt", "mine"},  // how the game forms it: "file:///" + absolute path
        {"FILE://" + d + "/inside.txt", "mine"},
        {"file://" + d + "/sub/../inside.txt", "mine"},
        {"file://" + d + "/sub/deep.txt", "deeper"},
        {"file://" + d + "/alias.txt", "mine"},
        {"file://" + d + "/../outside.txt", ""},
        {"file://" + d + "/link.txt", ""},
        {"file://" + d + "/up/outside.txt", ""},
        {"file://" + outside.string(), ""},
        {"file://" + d + "-old/secret.txt", ""},
        {"file:///etc/hostname", ""},
        {"file://" + d, ""},
        {"file://" + d + "/sub", ""},
        {"file://" + d + "/missing.txt", ""},
        {"file://" + d + "/big.txt", ""},
        {"file://localhost" + d + "/inside.txt", ""},
        {"file:" + d + "/inside.txt", ""},
    };
    for (const Case& c : cases) {
        auto request = kel::WebRequest::GetText(c.url);
        // Text from a file is finished within GetText, without a frame; pictures from files still
        // wait for their decoding.
        ASSERT_TRUE(request->IsDone()) << c.url;
        EXPECT_EQ(request->Text(), c.text) << c.url;
        EXPECT_EQ(request->Failed(), c.text.empty()) << c.url;
    }
}

}  // namespace
}  // namespace pushtest
