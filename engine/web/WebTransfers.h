#pragma once
// The engine system that runs web requests (WebRequest.h) on libcurl's multi
// interface: FrameEnd moves every transfer on as far as it can without
// waiting, finishes the ones whose answer is complete, follows checked
// redirects and drops the ones nobody waits for. The transfers need no thread
// of their own; a picture is decoded on one (WebRequest::DecodeLater).
// When the system goes (with its engine), requests still running fail.
#include <cstddef>
#include <memory>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Engine.h"

namespace kel {

class WebRequest;

class WebTransfers final : public EngineSystem {
public:
    WebTransfers();
    ~WebTransfers() override;

    // The current engine's system, added on first use; nullptr without an engine.
    static WebTransfers* OfCurrentEngine();
    // Opens and sets up libcurl now, from any thread, so the first request
    // finds it ready; false when it cannot be opened.
    static bool OpenLibrary();
    // OpenLibrary on a worker, started by the first call; every call hands
    // back that one job (its result: OpenLibrary's). A routine that awaits it
    // before its first request lets the frames go on while the library and
    // the TLS libraries behind it load.
    static std::shared_ptr<BackgroundJob<bool>> OpenLibraryMeanwhile();

    void Begin(std::shared_ptr<WebRequest> request);
    // A picture request whose bytes are being decoded (WebRequest::DecodeLater):
    // finished at the first frame end after its picture is ready.
    void WaitForDecode(std::shared_ptr<WebRequest> request);
    void FrameEnd() override;
    std::size_t InFlight() const;  // transfers and decodes

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kel
