#pragma once
// Shared pieces of the core tests: a journal of hook calls, a probe behaviour
// that writes to it (with optional per-hook actions), and a fixture on the
// shared World (a fresh engine driven by the headless runner).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "shared/World.h"

namespace kel::testing {

// "Name:Hook" lines in call order.
struct Journal {
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    // Lines that start with `prefix` (one object's or one hook's story).
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
};

// Writes "<object name>:<hook>" for every lifecycle hook; a test hangs extra
// work on any hook through the std::function members.
class Probe : public Behaviour {
public:
    explicit Probe(Journal& journal) : journal_(journal) {}

    std::function<void(Probe&)> onCreate, onEnable, onDisable, onStart, onUpdate, onLateUpdate, onDestroy;

    void Note(const std::string& what) { journal_.Add(Object().name + ":" + what); }
    Journal& journal() { return journal_; }

    void OnCreate() override { Hook("OnCreate", onCreate); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

private:
    void Hook(const char* name, const std::function<void(Probe&)>& extra) {
        Note(name);
        if (extra) extra(*this);
    }
    Journal& journal_;
};

class CoreTest : public ::testing::Test, public gametest::World {
protected:
    CoreTest() {
        resources::Clear();
        messages::Clear();
    }
    ~CoreTest() override {
        messages::Clear();
        Stop();  // probes write to the journal while the engine tears down
    }

    // A root object of the active scene carrying a probe.
    Probe* MakeProbe(const std::string& name, SceneObject* parent = nullptr) {
        return CreateObject(name, parent)->AddComponent<Probe>(journal);
    }
    // Registers a scene under a name unique to this test.
    std::string RegisterScene(const std::string& name, SceneBuilder builder) {
        std::string unique = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
        scenes::Register(unique, std::move(builder));
        return unique;
    }

    Journal journal;
};

}  // namespace kel::testing
