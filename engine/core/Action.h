#pragma once
// Action<Args...>: an ordered list of handlers, each tied to an owner.
//
// - Add(owner, fn) appends; Remove(owner) takes out the owner's most recently
//   added handler (with the same key), like unsubscribing one method.
// - Invoke calls the list as it stood when the call began: a handler added
//   during the walk waits for the next call, one removed during the walk is
//   still called this time. Only a handler whose owner died is skipped.
// - When an owner dies it leaves every action it joined, so an action never
//   calls into a destroyed behaviour. When an action dies, its owners forget it.
// - A handler taken out is kept, once no walk still holds it, to serve the
//   next Add: an owner that leaves and joins again (a behaviour disabled and
//   enabled) allocates nothing.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ScratchLists.h"

namespace kel {

class ActionOwner;

class ActionBase {
public:
    virtual ~ActionBase() = default;

protected:
    friend class ActionOwner;
    virtual void ForgetOwner(const ActionOwner* owner) = 0;
};

// Base of everything that can own handlers (every Behaviour is one).
class ActionOwner {
public:
    ActionOwner() = default;
    ActionOwner(const ActionOwner&) = delete;
    ActionOwner& operator=(const ActionOwner&) = delete;
    virtual ~ActionOwner() { LeaveAllActions(); }

    // Removes every handler of this owner from every action.
    void LeaveAllActions() {
        auto joined = std::move(joined_);
        joined_.clear();
        for (ActionBase* a : joined) a->ForgetOwner(this);
    }

private:
    template <class...>
    friend class Action;
    void Joined(ActionBase* a) {
        if (std::find(joined_.begin(), joined_.end(), a) == joined_.end()) joined_.push_back(a);
    }
    void Left(ActionBase* a) { std::erase(joined_, a); }
    std::vector<ActionBase*> joined_;
};

template <class... Args>
class Action final : public ActionBase {
public:
    using Handler = std::function<void(Args...)>;

    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action() override {
        for (auto& e : entries_)
            if (e->owner) e->owner->Left(this);
    }

    void Add(ActionOwner* owner, Handler fn, int key = 0) {
        std::shared_ptr<Entry> entry;
        if (kept_.empty()) {
            entry = std::make_shared<Entry>(Entry{owner, key, std::move(fn), true});
        } else {
            entry = std::move(kept_.back());
            kept_.pop_back();
            *entry = Entry{owner, key, std::move(fn), true};
        }
        entries_.push_back(std::move(entry));
        if (owner) owner->Joined(this);
    }

    // Removes the owner's most recently added handler with this key.
    void Remove(const ActionOwner* owner, int key = 0) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->owner == owner && (*it)->key == key) {
                auto at = std::next(it).base();
                Keep(std::move(*at));
                entries_.erase(at);
                break;
            }
        }
        UpdateOwnerLink(owner);
    }

    void RemoveAll(const ActionOwner* owner) {
        std::erase_if(entries_, [&](auto& e) {
            if (e->owner != owner) return false;
            Keep(std::move(e));
            return true;
        });
        UpdateOwnerLink(owner);
    }

    bool Contains(const ActionOwner* owner, int key = 0) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](auto& e) { return e->owner == owner && e->key == key; });
    }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) {
        // The walk's copy of the list keeps its capacity for the next call
        // (a handler that invokes this action again takes another).
        auto snapshot = snapshots_.Take();
        snapshot->assign(entries_.begin(), entries_.end());
        for (auto& e : *snapshot)
            if (e->alive) e->fn(args...);
    }

private:
    struct Entry {
        ActionOwner* owner;
        int key;
        Handler fn;
        bool alive;  // false once the owner died
    };

    void ForgetOwner(const ActionOwner* owner) override {
        std::erase_if(entries_, [&](auto& e) {
            if (e->owner != owner) return false;
            e->alive = false;
            Keep(std::move(e));
            return true;
        });
        UpdateOwnerLink(owner);
    }

    // A walk still holding the entry keeps it alive (and dead) until it ends.
    void Keep(std::shared_ptr<Entry>&& e) {
        if (e.use_count() != 1) return;
        e->fn = nullptr;  // what the handler captured goes now
        kept_.push_back(std::move(e));
    }

    void UpdateOwnerLink(const ActionOwner* owner) {
        if (!owner) return;
        bool still = std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->owner == owner; });
        if (!still) const_cast<ActionOwner*>(owner)->Left(this);
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> kept_;  // taken out, free to serve again
    ScratchLists<std::shared_ptr<Entry>> snapshots_;
};

}  // namespace kel
