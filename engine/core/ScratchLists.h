#pragma once
// Working lists that keep their capacity from one call to the next, so the
// engine's bookkeeping (wake-ups, destroys, starts) allocates only while a
// list is still growing to its largest size. A call nested in another (an
// OnCreate that makes an object) takes the next list, so none is shared.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"

namespace kel {

template <class T>
class ScratchLists {
public:
    // One list, empty, for the lifetime of the lease.
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Acquire()) {}
        ~Lease() {
            KEL_ASSERT(owner_.depth_ > 0 && owner_.lists_[owner_.depth_ - 1].get() == &list_,
                       "leases of scratch lists end in the reverse order they were taken");
            list_.clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return list_; }
        std::vector<T>* operator->() { return &list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

    // The first list is made at once, with room for a few, so the first call
    // (often in the middle of play) allocates nothing.
    static constexpr std::size_t kRoomAhead = 8;
    ScratchLists() {
        lists_.push_back(std::make_unique<std::vector<T>>());
        lists_.back()->reserve(kRoomAhead);
    }

    Lease Take() { return Lease(*this); }

private:
    std::vector<T>& Acquire() {
        if (depth_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<T>>());
        return *lists_[depth_++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> lists_;  // by nesting depth; unique_ptr keeps each in place
    std::size_t depth_ = 0;
};

}  // namespace kel
