// The sounds and pictures the build generates: they exist, decode, sound and
// look as meant, and the game does without them when they are missing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "content/files/GeneratedAssets.h"
#include "content/files/PictureFile.h"
#include "content/ui/StartPictures.h"
#include "content/scenes/TowerScene.h"
#include "content/files/WavFile.h"
#include "engine/core/Resources.h"
#include "engine/platform/Assets.h"
#include "shared/TempDir.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

const std::string kAssets = KEL_GENERATED_ASSETS;
// Every sound the build makes: its channels (the bounce stays mono, as the game
// places and tunes each bounce itself) and how long it may last.
struct SoundShape {
    const char* name;
    int channels;
    float longest;  // seconds
};
const SoundShape kSounds[] = {
    {"bounce", 1, 0.5f}, {"button", 1, 0.1f},  {"coin", 1, 0.5f},    {"smash", 2, 0.5f},  {"gameover", 2, 0.8f},
    {"levelup", 2, 1.2f}, {"revive", 2, 0.6f}, {"break0", 1, 1.0f}, {"break1", 1, 1.0f}, {"break2", 1, 1.0f},
    {"break3", 1, 1.0f}, {"break4", 1, 1.0f},  {"break5", 1, 1.0f},  {"break6", 1, 1.0f}, {"break7", 1, 1.0f},
};

// The period of a stretch of a sound, as a frequency: the first peak of its
// autocorrelation that comes near the highest (later multiples of the period
// score about as high), refined between whole samples by a parabola.
float Pitch(const std::vector<std::int16_t>& s, int rate) {
    // Skips the first 20 ms, where the sound sets in, and compares 4096 samples with their shifted
    // copies. At 44100 Hz the highest index read is 882 + 4095 + 221 = 5198, so the sound must
    // hold at least 5199 samples, about 0.12 s.
    const std::size_t from = static_cast<std::size_t>(rate) / 50, length = 4096;
    // Shifts from rate/1600 to rate/200 limit the search to about 200 to 1600 Hz; at 44100 Hz that
    // is 27 to 220 samples.
    const int shortest = rate / 1600, longest = rate / 200;
    std::vector<double> score(static_cast<std::size_t>(longest + 2), 0.0);
    // One shift beyond each end is scored too, so the peak test and the parabola have a neighbour
    // on both sides. The sum is kept in double because thousands of 16-bit products would overflow
    // an int.
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        for (std::size_t i = from; i < from + length; ++i)
            score[static_cast<std::size_t>(lag)] += double(s[i]) * s[i + static_cast<std::size_t>(lag)];
    double highest = *std::max_element(score.begin() + shortest, score.begin() + longest + 1);
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag) {
        auto at = [&](int k) { return score[static_cast<std::size_t>(k)]; };
        // The first local peak within 15% of the highest wins. A tone of 523.25 Hz repeats every
        // 84.3 samples and scores about as well near 168.6, which read as the period would halve
        // the pitch.
        if (at(lag) >= 0.85 * highest && at(lag) >= at(lag - 1) && at(lag) >= at(lag + 1)) {
            best = lag;
            break;
        }
    }
    double left = score[best - 1], mid = score[best], right = score[best + 1];
    // Offset of the parabola's top from the middle sample. Scores of 8, 10, 9 give 0.5 * (8 - 9) /
    // (8 - 20 + 9) = 0.17, a shift towards the higher neighbour.
    double shift = 0.5 * (left - right) / (left - 2 * mid + right);
    return static_cast<float>(rate / (best + shift));
}

// Each side of each sound starts and ends at silence (a first or last sample
// far from zero is a click), carries no DC offset (which thumps as a voice
// starts and stops, and eats the mix's headroom) and never reaches full scale.
TEST(GeneratedSounds, EveryWavDecodesAsShortAudibleUnclippedPcmWithoutClicksOrOffset) {
    constexpr int kNearSilence = 200;     // of 32767
    constexpr double kLargestOffset = 33;  // 0.1 % of full scale
    for (const SoundShape& shape : kSounds) {
        SCOPED_TRACE(shape.name);
        std::string path = kAssets + "/sounds/" + shape.name + ".wav";
        std::optional<content::PcmSound> sound = content::ReadWav(std::string("sounds/") + shape.name + ".wav");
        ASSERT_TRUE(sound.has_value()) << path;
        EXPECT_EQ(sound->sampleRate, 44100);
        ASSERT_EQ(sound->channels, shape.channels);
        const std::size_t frames = sound->samples.size() / static_cast<std::size_t>(shape.channels);
        float seconds = static_cast<float>(frames) / 44100.0f;
        EXPECT_GT(seconds, 0.02f);
        EXPECT_LT(seconds, shape.longest);
        std::vector<std::vector<int>> sides(static_cast<std::size_t>(shape.channels));
        for (std::size_t i = 0; i < sound->samples.size(); ++i)
            sides[i % sides.size()].push_back(sound->samples[i]);
        for (std::size_t c = 0; c < sides.size(); ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            const std::vector<int>& side = sides[c];
            int peak = 0;
            double sum = 0;
            for (int v : side) {
                peak = std::max(peak, std::abs(v));
                sum += v;
            }
            EXPECT_GT(peak, 8000);
            EXPECT_LT(peak, 32767);
            EXPECT_LT(std::abs(side.front()), kNearSilence) << "starts without a click";
            EXPECT_LT(std::abs(side.back()), kNearSilence) << "ends without a click";
            EXPECT_LT(std::abs(sum / static_cast<double>(side.size())), kLargestOffset) << "a DC offset";
        }
        if (shape.channels == 2) {
            EXPECT_NE(sides[0], sides[1]) << "a stereo file with one sound twice";
        }
        // SDL reads the same header.
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes), nullptr) << SDL_GetError();
        EXPECT_EQ(format.freq, 44100);
        EXPECT_EQ(format.format, AUDIO_S16LSB);
        EXPECT_EQ(format.channels, shape.channels);
        EXPECT_EQ(bytes, sound->samples.size() * 2);
        SDL_FreeWAV(buffer);
    }
}

TEST(GeneratedSounds, TheEightBreakChimesRiseByAStepOfTheMajorScaleEach) {
    const int steps[] = {2, 2, 1, 2, 2, 2, 1};  // C D E F G A B C
    std::vector<float> pitches;
    for (int i = 0; i < 8; ++i) {
        std::optional<content::PcmSound> sound = content::ReadWav("sounds/break" + std::to_string(i) + ".wav");
        ASSERT_TRUE(sound.has_value());
        pitches.push_back(Pitch(sound->samples, sound->sampleRate));
    }
    EXPECT_NEAR(pitches[0], 523.25f, 523.25f * 0.02f);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pitches[i + 1] / pitches[i], std::pow(2.0f, steps[i] / 12.0f), 0.02f);
    }
}

// Each menu icon is a 64x64 picture with a shape on a clear ground, each its own.
TEST(GeneratedPictures, TheMenuIconsDecodeAndDiffer) {
    std::vector<std::vector<std::uint8_t>> seen;
    for (const char* name : content::kIcons) {
        SCOPED_TRACE(name);
        std::shared_ptr<kel::Texture> icon = content::ReadPicture(std::string("icons/") + name + ".png", name);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, 64);
        EXPECT_EQ(icon->height, 64);
        int opaque = 0;
        for (std::size_t k = 3; k < icon->pixels.size(); k += 4) opaque += icon->pixels[k] > 128;
        EXPECT_GT(opaque, 64 * 64 / 20) << "a shape";
        EXPECT_LT(opaque, 64 * 64 / 2) << "on a clear ground";
        for (const auto& other : seen) EXPECT_NE(icon->pixels, other);
        seen.push_back(icon->pixels);
    }
}

TEST(GeneratedPictures, TheTitleAndStartHintDecodeInBothLanguagesAndDiffer) {
    struct Picture {
        const char* name;
        int width, height;
    };
    for (Picture p : {Picture{"title", 540, 150}, Picture{"starthint", 540, 72}}) {
        SCOPED_TRACE(p.name);
        std::vector<std::uint8_t> pixels[2];
        int i = 0;
        for (const char* language : content::kPictureLanguages) {
            std::string path = kAssets + "/Localization/" + language + "/" + p.name + ".png";
            SDL_Surface* loaded = IMG_Load(path.c_str());
            ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
            EXPECT_EQ(loaded->w, p.width);
            EXPECT_EQ(loaded->h, p.height);
            SDL_FreeSurface(loaded);
            std::shared_ptr<kel::Texture> picture =
                content::ReadPicture(std::string("Localization/") + language + "/" + p.name + ".png", p.name);
            ASSERT_NE(picture, nullptr);
            int opaque = 0, clear = 0;
            for (std::size_t k = 3; k < picture->pixels.size(); k += 4) {
                opaque += picture->pixels[k] == 255;
                clear += picture->pixels[k] == 0;
            }
            EXPECT_GT(opaque, p.width * p.height / 20) << "letters";
            EXPECT_GT(clear, p.width * p.height / 3) << "a see-through background";
            pixels[i++] = picture->pixels;
        }
        EXPECT_NE(pixels[0], pixels[1]) << "the two languages' copies are the same picture";
    }
}

// The build's generated files (not its fonts) copied into a folder of the
// test's own, which the assets are read from while it lives; a file written
// into it stands in for the build's.
class AssetFolderCopy {
public:
    explicit AssetFolderCopy(bool withBuildFiles = true) {
        if (withBuildFiles)
            for (const char* sub : {"sounds", "Localization", "icons"})
                std::filesystem::copy(kAssets + "/" + sub, folder_ / sub, std::filesystem::copy_options::recursive);
        EXPECT_TRUE(kel::Assets::Use(folder_.Path()));
    }
    ~AssetFolderCopy() { kel::Assets::Reset(); }
    void Write(const std::string& name, const void* bytes, std::size_t size) {
        std::filesystem::create_directories(std::filesystem::path(folder_ / name).parent_path());
        std::FILE* f = std::fopen((folder_ / name).c_str(), "wb");
        std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }

private:
    kel::testing::TempDir folder_;
};

class AssetLoading : public PresentationWorld {
protected:
    AssetLoading() {
        kel::resources::Clear();
        clips.bounce = kel::MakeClip("bounce", {});
        clips.button = kel::MakeClip("button", {});
        clips.coin = kel::MakeClip("coin", {});
        for (auto [slot, name] : {std::pair{&clips.smash, "smash"}, std::pair{&clips.gameover, "gameover"},
                                   std::pair{&clips.levelup, "levelup"}, std::pair{&clips.revive, "revive"}})
            *slot = kel::MakeClip(name, {});
        for (int i = 0; i < 8; ++i) clips.breaks.push_back(kel::MakeClip("break" + std::to_string(i), {}));
    }
    ~AssetLoading() override { kel::resources::Clear(); }
    content::TowerClips clips;
};

TEST_F(AssetLoading, FillsEveryClipAndRegistersEveryPicture) {
    content::LoadGeneratedAssets(clips);
    EXPECT_EQ(clips.bounce->Samples(), content::ReadWav("sounds/bounce.wav")->samples);
    EXPECT_TRUE(clips.bounce->samples.empty()) << "kept only by a backend that plays it";
    for (const auto& c : clips.breaks) EXPECT_GT(c->Seconds(), 0.5f) << c->name;
    EXPECT_GT(clips.button->Seconds(), 0.0f);
    for (const auto& c : {clips.smash, clips.gameover, clips.levelup, clips.revive}) {
        EXPECT_GT(c->Seconds(), 0.2f) << c->name;
        EXPECT_EQ(c->channels, 2) << c->name;
    }
    for (const char* language : content::kPictureLanguages)
        for (const char* name : content::kLocalizedPictures)
            EXPECT_NE(kel::resources::Load(std::string("Localization/") + language + "/" + name), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetLoading, WithoutTheFilesTheClipsStaySilentThePicturesAbsentAndOneLineSaysSo) {
    AssetFolderCopy empty(false);
    content::LoadGeneratedAssets(clips);
    EXPECT_TRUE(clips.bounce->Samples().empty());
    EXPECT_EQ(kel::resources::Load("Localization/english/title"), nullptr);
    EXPECT_EQ(content::GeneratedIcon("like"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsPrefix("generated assets missing or unreadable (23)"));
    EXPECT_TRUE(log.Errors().empty());

    // The start panel keeps its labels then.
    kel::SceneObject* panel = kel::CreateObject("StartPanel");
    panel->AddComponent<kel::RectTransform>()->Stretch();
    kel::SceneObject* title = panel->CreateChild("TitlePlate")->CreateChild("Title");
    title->AddComponent<kel::Text>()->text = "Kelvorin";
    content::AddStartPictures(panel);
    EXPECT_EQ(panel->FindDescendant("TitlePicture"), nullptr);
    EXPECT_EQ(title->GetComponent<kel::Text>()->color.a, kel::Text().color.a);
}

TEST_F(AssetLoading, ADamagedFileCountsAsMissing) {
    AssetFolderCopy folder;
    const char broken[] = "RIFF\x10\0\0\0WAVEdata";  // a data chunk before any format
    folder.Write("sounds/bounce.wav", broken, sizeof broken - 1);
    content::LoadGeneratedAssets(clips);
    EXPECT_TRUE(clips.bounce->Samples().empty());
    EXPECT_FALSE(clips.coin->Samples().empty());
    EXPECT_TRUE(log.Contains("generated assets missing or unreadable (1), playing without them: sounds/bounce.wav"));
}

// A localized picture is decoded when a screen first asks for it: a damaged
// one passes the start-up unnoticed, is said once when built, and builds no
// renderer, so the picture's own stays.
TEST_F(AssetLoading, ALocalizedPictureIsReadWhenFirstAskedFor) {
    AssetFolderCopy folder;
    const unsigned char cut[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};  // a header cut short
    folder.Write("Localization/chinese/title.png", cut, sizeof cut);
    content::LoadGeneratedAssets(clips);
    EXPECT_TRUE(log.Lines().empty()) << "nothing decoded yet";

    kel::TemplateRef chinese = kel::resources::Load("Localization/chinese/title");
    ASSERT_NE(chinese, nullptr);
    for (int i = 0; i < 2; ++i) {
        kel::SceneObject copy("copy");
        chinese->build(copy);
        EXPECT_EQ(copy.GetComponent<kel::SpriteRenderer>(), nullptr);
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("generated picture unreadable, playing without it: Localization/chinese/title.png"));

    kel::SceneObject english("english");
    kel::resources::Load("Localization/english/title")->build(english);
    ASSERT_NE(english.GetComponent<kel::SpriteRenderer>(), nullptr);
    EXPECT_GT(english.GetComponent<kel::SpriteRenderer>()->sprite->Width(), 0);
}

// Icons too wait for the first screen that shows them, so the first frame
// waits for no picture decoder: a damaged one is said once, then, and its
// button shows no icon.
TEST_F(AssetLoading, AnIconIsDecodedWhenFirstAskedFor) {
    AssetFolderCopy folder;
    folder.Write("icons/like.png", "not a picture", 13);
    content::LoadGeneratedAssets(clips);
    EXPECT_TRUE(log.Lines().empty()) << "nothing decoded yet";

    for (int i = 0; i < 2; ++i) EXPECT_EQ(content::GeneratedIcon("like"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("generated picture unreadable, playing without it: icons/like.png"));
    std::shared_ptr<kel::Sprite> ranking = content::GeneratedIcon("ranking");
    ASSERT_NE(ranking, nullptr);
    EXPECT_GT(ranking->Width(), 0);
    EXPECT_EQ(content::GeneratedIcon("ranking"), ranking) << "decoded once";
}

}  // namespace
}  // namespace presentationtest
