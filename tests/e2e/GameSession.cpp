/*
 * Launches the real game on its own X server and lets a test follow it from outside through the
 * growing log, captures of the window and the state of the process. Start brings up the server,
 * then the game, then finds the window and waits for a steady picture; Window() dereferences an
 * optional, so it may be used only after Start succeeds. The waits share one deadline fixed at
 * construction, so time spent in one leaves less for the next.
 */
#include "tests/e2e/GameSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/app/GlApi.h"
#include "engine/app/PngFile.h"

namespace e2e {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);

// A file that can't be opened reads as an empty string, so polling the log before the game has
// created it counts zero lines.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The first step back lands on the newline that ends the text, hence one step more than `lines`:
// for "a\nb\nc\n" and 2 it stops at the newline after "a" and returns "b\nc\n".
std::string Tail(const std::string& text, std::size_t lines) {
    std::size_t at = text.size();
    for (std::size_t n = 0; n <= lines && at > 0; ++n) at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// The window shows a drawn frame once its corner is no longer the black of
// a fresh X window and stays the same over a few captures.
bool Drawn(const kel::Texture& a, const kel::Texture& b) {
    // An empty capture or one of a new size never counts as drawn, which also keeps GetPixel away
    // from an empty picture.
    if (a.width == 0 || a.width != b.width || a.height != b.height) return false;
    kel::Color ca = a.GetPixel(2, a.height - 3), cb = b.GetPixel(2, b.height - 3);
    return ca == cb && (ca.r + ca.g + ca.b) > 0.02f;
}

}  // namespace

std::string ShotFolder() {
    const char* chosen = std::getenv("KELVORIN_E2E_SHOTS");
    std::string folder = chosen && *chosen ? chosen : KEL_E2E_SHOTS;
    if (const char* phone = std::getenv("KELVORIN_E2E_PHONE"); phone && *phone) folder += std::string("/") + phone;
    // The game inherits KELVORIN_GL: its OpenGL ES screens go beside the desktop ones.
    return kel::GlApiFromEnvironment().api == kel::GlApi::Es ? folder + "/gles" : folder;
}

// The budget runs from here, not from Start, so it also covers starting the server and the game.
GameSession::GameSession(std::string scenario, const std::string& language, std::vector<std::string> flags,
                         std::chrono::seconds budget)
    : scenario_(std::move(scenario) + "-" + language),
      language_(language),
      flags_(std::move(flags)),
      deadline_(Clock::now() + budget),
      shots_(ShotFolder()) {
    std::filesystem::create_directories(shots_);
    std::error_code ignored;  // a failure shot from an earlier run would mislead
    std::filesystem::remove(shots_ + "/" + scenario_ + "-at-failure.png", ignored);
}

// The game is a client of the server, so it is stopped first, while its display still exists; the
// data folder member goes after both.
GameSession::~GameSession() {
    game_.reset();
    screen_.reset();
}

std::optional<glm::ivec2> PhoneScreen() {
    const char* phone = std::getenv("KELVORIN_E2E_PHONE");
    int w = 0, h = 0;
    // Both numbers must parse and be at least 100: "390x844" gives a phone, "390" or "90x844"
    // gives none.
    if (!phone || std::sscanf(phone, "%dx%d", &w, &h) != 2 || w < 100 || h < 100) return std::nullopt;
    return glm::ivec2{w, h};
}

::testing::AssertionResult GameSession::Start() {
    std::optional<glm::ivec2> phone = PhoneScreen();
    screen_ = phone ? std::make_unique<VirtualScreen>(*phone) : std::make_unique<VirtualScreen>();
    if (!screen_->Ok()) return ::testing::AssertionFailure() << screen_->Error();
    std::vector<std::string> argv = {KELVORIN_EXE,      "--data-dir", data_.Path(), "--log",
                                     shots_ + "/" + scenario_ + ".log", "--lang", language_};
    if (phone) argv.insert(argv.end(), {"--window-size", std::to_string(phone->x) + "x" + std::to_string(phone->y)});
    argv.insert(argv.end(), flags_.begin(), flags_.end());
    std::vector<std::string> env = {"DISPLAY=" + screen_->Name()};
    // No sound is judged here; the silent driver leaves no PulseAudio files behind.
    if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
    game_ = std::make_unique<ChildProcess>(argv, env,
                                           shots_ + "/" + scenario_ + ".out");
    if (!game_->Started()) return ::testing::AssertionFailure() << "cannot start " << KELVORIN_EXE;
    while (!window_ && Running() && !PastDeadline()) {
        window_ = GameWindow::Find(screen_->X(), game_->Pid());
        if (!window_) std::this_thread::sleep_for(kPoll);
    }
    if (!window_) return ::testing::AssertionFailure() << "no game window\n" << Report();
    kel::Texture last = window_->Capture();
    // Three matching pairs in a row are needed, about 300 ms of a still corner; one differing
    // capture sets the count back to 0. Each capture is compared with the one just before it, not
    // with the first.
    for (int same = 0; same < 3 && Running() && !PastDeadline();) {
        Pause(std::chrono::milliseconds(100));
        kel::Texture now = window_->Capture();
        same = Drawn(last, now) ? same + 1 : 0;
        last = std::move(now);
    }
    if (!Running() || PastDeadline()) return ::testing::AssertionFailure() << "the window never showed a frame\n"
                                                                           << Report();
    return ::testing::AssertionSuccess();
}

std::string GameSession::Log() const { return ReadFile(shots_ + "/" + scenario_ + ".log"); }

int GameSession::CountLines(const std::string& prefix) const {
    std::istringstream log(Log());
    int n = 0;
    for (std::string line; std::getline(log, line);) {
        // In "[12.35s] level-up" the "] " is at index 7, so 9 characters go and "level-up" is
        // left; a line without "] " erases nothing.
        if (line.starts_with("[")) line.erase(0, line.find("] ") == std::string::npos ? 0 : line.find("] ") + 2);
        n += line.starts_with(prefix);
    }
    return n;
}

bool GameSession::WaitForLines(const std::string& prefix, int count) {
    while (!PastDeadline()) {
        if (CountLines(prefix) >= count) return true;
        // Counts again because the game may have written its last lines between the count above
        // and its end.
        if (!Running()) return CountLines(prefix) >= count;
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

// Also works before a window was found: Shoot then yields an empty texture, which Keep doesn't
// save.
std::string GameSession::Report() {
    if (Running()) Shoot("at-failure");
    return "--- log (" + scenario_ + ".log), last lines:\n" + Tail(Log(), 15) + "--- output, last lines:\n" +
           Tail(ReadFile(shots_ + "/" + scenario_ + ".out"), 15);
}

void GameSession::Pause(std::chrono::milliseconds time) const {
    auto until = std::min(Clock::now() + time, deadline_);
    std::this_thread::sleep_until(until);
}

kel::Texture GameSession::Shoot(const std::string& name) {
    kel::Texture shot = window_ ? window_->Capture() : kel::Texture{};
    Keep(shot, name);
    return shot;
}

// The picture is tested before the clock, so at least one capture is judged even with no time
// left. When patience runs out the last capture is returned although `ready` refused it, so the
// caller must check the result itself.
kel::Texture GameSession::ShootWhen(const std::string& name, const std::function<bool(const kel::Texture&)>& ready,
                                    std::chrono::milliseconds patience) {
    auto until = std::min(Clock::now() + patience, deadline_);
    kel::Texture shot = window_ ? window_->Capture() : kel::Texture{};
    // Without a window the width is 0 and the loop is never entered, which guards the dereference
    // inside it.
    while (shot.width > 0 && !ready(shot) && Clock::now() < until) {
        std::this_thread::sleep_for(kPoll);
        shot = window_->Capture();
    }
    Keep(shot, name);
    return shot;
}

void GameSession::Keep(const kel::Texture& shot, const std::string& name) const {
    if (shot.width > 0) kel::SavePng(shot, shots_ + "/" + scenario_ + "-" + name + ".png");
}

}  // namespace e2e
