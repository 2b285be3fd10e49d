/*
 * Takes web requests from the transport to their end, one step per frame end. A text body finishes
 * its request at once, while a picture body starts a decode and the request waits in decoding_ for
 * a later frame end.
 */
#include "engine/web/WebTransfers.h"

#include <string>

#include "engine/web/Transport.h"
#include "engine/web/WebRequest.h"

namespace kel {

WebTransfers::WebTransfers() : transport_(web::detail::MakeTransport()) {}

// Requests in both places are failed, so their holders see them done with an error.
WebTransfers::~WebTransfers() {
    for (auto& r : transport_->StopAll()) r->Fail("stopped: the engine closed");
    for (auto& r : decoding_) r->Fail("stopped: the engine closed");
}

WebTransfers* WebTransfers::OfCurrentEngine() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    if (auto* transfers = engine->GetSystem<WebTransfers>()) return transfers;
    return engine->AddSystem(std::make_unique<WebTransfers>());
}

void WebTransfers::Begin(std::shared_ptr<WebRequest> request) {
    // An empty answer means no error; other text fails the request before Begin returns.
    if (std::string why = transport_->Begin(request); !why.empty()) request->Fail(why);
}

void WebTransfers::WaitForDecode(std::shared_ptr<WebRequest> request) { decoding_.push_back(std::move(request)); }

void WebTransfers::FrameEnd() {
    // Runs before Move, so a picture arriving in this call is first asked about at the next frame
    // end.
    std::erase_if(decoding_, [](const std::shared_ptr<WebRequest>& r) { return r->FinishDecoding(); });
    transport_->DropAbandoned();
    std::vector<web::detail::Finished> finished;
    transport_->Move(finished);
    for (web::detail::Finished& f : finished) {
        if (!f.error.empty()) {
            f.request->Fail(f.error);
        } else if (f.request->GetKind() == WebRequest::Kind::Picture) {
            // Must precede the push, which moves the request out of f.
            f.request->DecodeLater(std::move(f.body));
            decoding_.push_back(std::move(f.request));
        } else {
            f.request->Succeed(std::move(f.body));
        }
    }
}

std::size_t WebTransfers::InFlight() const { return transport_->InFlight() + decoding_.size(); }

}  // namespace kel
