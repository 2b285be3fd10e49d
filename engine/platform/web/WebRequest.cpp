/*
 * Starts text and picture requests and settles each with either a body or an error. Start settles
 * file addresses, refused addresses and a missing engine before it returns; other requests go to
 * the current engine's WebTransfers. Succeed and Fail both stop at done_, so the first outcome
 * stands.
 */
#include "engine/platform/web/WebRequest.h"

#include <mutex>
#include <span>

#include "engine/platform/LogText.h"
#include "engine/platform/web/DataFile.h"
#include "engine/platform/web/PictureCodec.h"
#include "engine/platform/web/WebAddress.h"
#include "engine/platform/web/WebTransfers.h"

namespace kel {
namespace {

std::mutex g_timeoutsMutex;
WebTimeouts g_timeouts;

}  // namespace

std::shared_ptr<WebRequest> WebRequest::GetText(std::string url) { return Start(Kind::Text, std::move(url)); }

std::shared_ptr<WebRequest> WebRequest::GetPicture(std::string url) { return Start(Kind::Picture, std::move(url)); }

std::shared_ptr<WebRequest> WebRequest::Start(Kind kind, std::string url) {
    std::shared_ptr<WebRequest> request(new WebRequest(kind, std::move(url)));
    // Tested before CheckAddress, which accepts only http and https and would refuse a file
    // address.
    if (web::IsFileAddress(request->url_)) {
        web::DataFileResult file = web::ReadDataFileAddress(request->url_, request->Cap());
        if (file.error.empty()) request->Succeed(std::move(file.bytes));
        else request->Fail(file.error);
    } else if (std::string why = web::CheckAddress(request->url_); !why.empty()) {
        request->Fail(why);
    } else if (WebTransfers* transfers = WebTransfers::OfCurrentEngine()) {
        transfers->Begin(request);
    } else {
        request->Fail("no engine runs web requests");
    }
    return request;
}

void WebRequest::SetTimeouts(WebTimeouts timeouts) {
    std::lock_guard lock(g_timeoutsMutex);
    g_timeouts = timeouts;
}

// Returns a copy taken under the lock, so a reader never sees a half-written set of timeouts.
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
    // done_ must still be false here: Fail returns early once it is set, and the decoding error
    // would be lost.
    if (!picture_) return Fail(why);
    done_ = true;
}

void WebRequest::Fail(const std::string& why) {
    if (done_) return;
    error_ = OneLineForLog(why + " (" + url_ + ")");
    text_.clear();
    picture_.reset();
    done_ = true;
}

}  // namespace kel
