#pragma once
// The engine system that runs web requests (WebRequest.h): FrameEnd moves
// every transfer on as far as it can without waiting, finishes the ones whose
// answer is complete and drops the ones nobody waits for. The wire is
// libcurl's multi interface, opened on a worker at the first request that goes
// out (a run that makes none never loads it), or the browser's fetch
// (engine/web/Transport.h). The transfers need no thread of their own; a
// picture is decoded on one (WebRequest::DecodeLater).
// When the system goes (with its engine), requests still running fail.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace kel {

class WebRequest;
namespace web::detail {
class Transport;
}

class WebTransfers final : public EngineSystem {
public:
    WebTransfers();
    ~WebTransfers() override;

    // The current engine's system, added on first use; nullptr without an engine.
    static WebTransfers* OfCurrentEngine();

    void Begin(std::shared_ptr<WebRequest> request);
    // A picture request whose bytes are being decoded (WebRequest::DecodeLater):
    // finished at the first frame end after its picture is ready.
    void WaitForDecode(std::shared_ptr<WebRequest> request);
    void FrameEnd() override;
    std::size_t InFlight() const;  // transfers (waiting for the wire included) and decodes

private:
    std::unique_ptr<web::detail::Transport> transport_;
    std::vector<std::shared_ptr<WebRequest>> decoding_;
};

}  // namespace kel
