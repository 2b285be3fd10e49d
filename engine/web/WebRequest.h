#pragma once
// GET requests for text and pictures, moved on by the frame loop without ever
// blocking it, and waited on by a routine:
//
//   auto request = kel::WebRequest::GetText(url);
//   co_await kel::WaitUntilDone(request);
//   if (request->Failed()) kel::log::Info(request->Error());
//   else Use(request->Text());
//
// Order: GetText / GetPicture check the address and hand the transfer to the
// current engine's WebTransfers system (the first request of an engine adds
// it). At the end of every frame that system moves each transfer on; a
// request becomes done in the frame end where its answer is complete, so the
// waiting routine resumes in the next frame.
//
// Rules (WebAddress.h): https to any host, plain http only to this machine;
// certificates and host names are checked; at most 3 redirects, each target
// checked like the first address. Connect timeout 10 s, whole request 30 s
// (SetTimeouts for tests). A text answer is capped at kMaxTextBytes, a picture
// at kMaxPictureBytes and kMaxPictureSide (PictureCodec.h); over a cap is an
// error. A status other than 2xx is an error. In the browser the page's fetch
// carries the requests under the same rules where the browser lets them be
// kept: it follows redirects itself (where they end is checked) and has only
// the whole request's time limit (FetchTransport.cpp).
//
// "file://" addresses read the data folder only (DataFile.h); a text one is
// done at once. Pictures are decoded on a thread of their own while frames go
// on, and are done at a later frame end (at once when no engine runs). A
// request nobody holds any more is dropped.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace kel {

struct WebTimeouts {
    std::chrono::milliseconds connect{10'000};
    std::chrono::milliseconds total{30'000};  // the whole request, redirects included
};

class WebRequest final : public AsyncOperation {
public:
    enum class Kind { Text, Picture };

    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr std::size_t kMaxPictureBytes = 10 * 1024 * 1024;

    static std::shared_ptr<WebRequest> GetText(std::string url);
    // The answer decoded (PNG or JPEG) into an RGBA8 texture.
    static std::shared_ptr<WebRequest> GetPicture(std::string url);

    // For every request started afterwards, in this process.
    static void SetTimeouts(WebTimeouts timeouts);
    static WebTimeouts Timeouts();
    // The certificate authorities an https server must be vouched for by, as
    // PEM text of one or more certificates, for every request started
    // afterwards; "" (the default): the system's own bundle. A phone's libcurl
    // has no system bundle: its build hands in the one it ships.
    static void TrustCertificates(std::string pem);
    static std::shared_ptr<const std::string> TrustedCertificates();  // null: the system's

    bool IsDone() const override { return done_; }
    bool Failed() const { return done_ && !error_.empty(); }
    // One line saying what went wrong, with the address; "" unless Failed().
    const std::string& Error() const { return error_; }
    const std::string& Text() const { return text_; }  // the body of a text request
    const std::shared_ptr<Texture>& Picture() const { return picture_; }  // of a picture request
    const std::string& Url() const { return url_; }
    Kind GetKind() const { return kind_; }
    std::size_t Cap() const { return kind_ == Kind::Text ? kMaxTextBytes : kMaxPictureBytes; }

private:
    friend class WebTransfers;
    WebRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}
    static std::shared_ptr<WebRequest> Start(Kind kind, std::string url);
    // Ends the request with the body that arrived (pictures are decoded here)
    // or with an error; only the first call counts.
    void Succeed(std::string body);
    void Fail(const std::string& why);
    // A picture's bytes decoded on a thread of its own, so a large one never
    // stalls the frame: WebTransfers asks at each frame end, and the request
    // is done once the picture is (FinishDecoding answers true then).
    struct Decoded {
        std::shared_ptr<Texture> picture;
        std::string error;
    };
    void DecodeLater(std::string body);
    bool FinishDecoding();
    std::shared_ptr<BackgroundJob<Decoded>> decoding_;

    Kind kind_;
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string text_;
    std::shared_ptr<Texture> picture_;
};

}  // namespace kel
