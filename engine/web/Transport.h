#pragma once
// How WebTransfers moves its requests: libcurl's multi interface on the
// desktop and the phone (CurlTransport.cpp), the page's fetch in the browser
// (FetchTransport.cpp); a build holds one of them. A transport carries bytes
// and keeps the rules of the wire (time limits, size caps, statuses,
// redirects, which machine may be reached); what the bytes become is
// WebTransfers' and WebRequest's work.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kel {
class WebRequest;
}

namespace kel::web::detail {

struct Finished {
    std::shared_ptr<WebRequest> request;
    std::string body;   // the whole answer, when error is ""
    std::string error;  // one line; the address is added by WebRequest
};

class Transport {
public:
    virtual ~Transport() = default;
    // Takes the request on (its address already checked); "" or why it cannot start.
    virtual std::string Begin(std::shared_ptr<WebRequest> request) = 0;
    // Moves every transfer on without waiting; adds those that ended.
    virtual void Move(std::vector<Finished>& finished) = 0;
    // Forgets the requests nobody but the transport holds.
    virtual void DropAbandoned() = 0;
    virtual std::size_t InFlight() const = 0;
    // Ends every transfer still running and hands their requests back.
    virtual std::vector<std::shared_ptr<WebRequest>> StopAll() = 0;
};

std::unique_ptr<Transport> MakeTransport();

}  // namespace kel::web::detail
