/*
 * Carries one GET from its address to a text, a picture or an error. Start picks the route: file
 * addresses are read on the spot, web addresses that pass the check go to the current engine's
 * WebTransfers, and the rest fail at once. Each route ends in Succeed, Fail or FinishDecoding, and
 * the first to set done_ settles the outcome. Timeouts and trusted certificates are shared by all
 * requests, each behind its own mutex.
 */
#include "engine/web/WebRequest.h"

#include <mutex>
#include <span>

#include "engine/core/LogText.h"
#include "engine/web/DataFile.h"
#include "engine/picture/PictureCodec.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebTransfers.h"

namespace kel {
namespace {

std::mutex g_timeoutsMutex;
WebTimeouts g_timeouts;

}  // namespace

std::shared_ptr<WebRequest> WebRequest::GetText(std::string url) { return Start(Kind::Text, std::move(url)); }

std::shared_ptr<WebRequest> WebRequest::GetPicture(std::string url) { return Start(Kind::Picture, std::move(url)); }

// Returns a request even when it is refused; that one is already done and holds its error.
std::shared_ptr<WebRequest> WebRequest::Start(Kind kind, std::string url) {
    std::shared_ptr<WebRequest> request(new WebRequest(kind, std::move(url)));
    if (web::IsFileAddress(request->url_)) {
        web::DataFileResult file = web::ReadDataFileAddress(request->url_, request->Cap());
        // Only pictures need decoding. Without an engine to wait for the job, Succeed decodes the
        // picture right here, before Start returns.
        WebTransfers* transfers = kind == Kind::Picture ? WebTransfers::OfCurrentEngine() : nullptr;
        if (!file.error.empty()) {
            request->Fail(file.error);
        } else if (transfers) {
            // The job must exist before the request is handed over to wait, because FinishDecoding
            // takes a missing job for a finished one.
            request->DecodeLater(std::move(file.bytes));
            transfers->WaitForDecode(request);
        } else {
            request->Succeed(std::move(file.bytes));
        }
    } else if (std::string why = web::CheckAddress(request->url_); !why.empty()) {
        request->Fail(why);
    } else if (WebTransfers* transfers = WebTransfers::OfCurrentEngine()) {
        transfers->Begin(request);
    } else {
        request->Fail("no engine runs web requests");
    }
    return request;
}

namespace {
std::mutex g_trustMutex;
// Replacing the text swaps the pointer only; whoever took the old one keeps a valid, unchanged
// string.
std::shared_ptr<const std::string> g_trusted;
}  // namespace

void WebRequest::TrustCertificates(std::string pem) {
    std::lock_guard lock(g_trustMutex);
    g_trusted = pem.empty() ? nullptr : std::make_shared<const std::string>(std::move(pem));
}

std::shared_ptr<const std::string> WebRequest::TrustedCertificates() {
    std::lock_guard lock(g_trustMutex);
    return g_trusted;
}

void WebRequest::SetTimeouts(WebTimeouts timeouts) {
    std::lock_guard lock(g_timeoutsMutex);
    g_timeouts = timeouts;
}

WebTimeouts WebRequest::Timeouts() {
    std::lock_guard lock(g_timeoutsMutex);
    return g_timeouts;
}

void WebRequest::Succeed(std::string body) {
    if (done_) return;
    if (kind_ == Kind::Text) {
        text_ = std::move(body);
        done_ = true;
        return;
    }
    std::string why;
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    picture_ = DecodePicture(bytes, url_, why);
    // done_ is still false here, so Fail takes effect.
    if (!picture_) return Fail(why);
    done_ = true;
}

// The job owns the bytes and a copy of the address and touches no field of the request;
// FinishDecoding brings the result over.
void WebRequest::DecodeLater(std::string body) {
    decoding_ = BackgroundJob<Decoded>::Start([body = std::move(body), url = url_] {
        Decoded decoded;
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
        decoded.picture = DecodePicture(bytes, url, decoded.error);
        return decoded;
    });
}

// False means the job is still running and the caller should ask again; true means nothing is left
// to wait for.
bool WebRequest::FinishDecoding() {
    if (!decoding_) return true;
    if (!decoding_->IsDone()) return false;
    Decoded& decoded = decoding_->Result();
    // If the request failed while the job ran, that error stands and the picture is dropped.
    if (decoded.picture && !done_) {
        picture_ = std::move(decoded.picture);
        done_ = true;
    }
    Fail(decoded.error);  // nothing when the picture made it
    // decoded refers to the job's result, so the job is released only after its last use.
    decoding_.reset();
    return true;
}

void WebRequest::Fail(const std::string& why) {
    if (done_) return;
    error_ = OneLineForLog(why + " (" + url_ + ")");
    text_.clear();
    picture_.reset();
    done_ = true;
}

}  // namespace kel
