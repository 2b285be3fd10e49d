#pragma once
// A name server that never answers, for one host name: this test program's
// getaddrinfo (it stands in front of the C library's, libcurl's lookup thread
// included) holds a lookup of kHeldHost until the test lets it go, or for
// kHeldLookupLimit at most, and never asks the network for it. Every other
// name is looked up as usual.
#include <chrono>

namespace pushtest {

inline constexpr const char* kHeldHost = "lookup-held.kelvorin-tests.net";
inline constexpr std::chrono::seconds kHeldLookupLimit{20};

class HeldLookups {
public:
    HeldLookups();
    ~HeldLookups();  // lets every held lookup go and waits until they have returned

    // Waits, up to `patience`, until a lookup of kHeldHost is being held.
    bool WaitUntilHeld(std::chrono::milliseconds patience) const;
    // A lookup is held now: none was let go, none ran out of kHeldLookupLimit.
    bool StillHeld() const;
};

}  // namespace pushtest
