// The flags as kelvorin reads them: bad values and flags that would do nothing
// are refused with one line naming what is expected.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// Feeds command lines to ParseOptions and compares the error text it returns with the exact
// wording a player should see. Refusals and accepted lines share one table, where an empty error
// marks acceptance, so a single loop checks both. A separate test covers the short help flag,
// which sets an option instead of producing an error. The parser hands its result back as a value
// holding both the options and the error, so no program is started here.
struct Case {
    // Holds the flags alone, without a program name in front. It must not be empty, because the
    // loop below labels failures with the first element.
    std::vector<std::string> args;
    std::string error;  // "" when the flags are good
};

// The comparison is on the whole message, so rewording an error, a range or a hint in the parser
// means changing its row here too.
TEST(Flags, RefusedWithOneLineThatSaysWhatIsExpected) {
    // A row for a bad value also carries the flags that value depends on, so that the value is the
    // only thing wrong: "--levels 0" comes with --autoplay. Rows sit on both sides of a limit, as
    // with 720x99 refused and 100x100 accepted. The long unknown flag is two dashes plus 500
    // letters, hence 502 bytes, and its message shows just the beginning. A value starting with
    // dashes is accepted when joined by "=", as in --log=--odd-name.log.
    const Case cases[] = {
        {{"--headless", "--screenshot", "out.png"}, "kelvorin: --screenshot needs a window; drop --headless"},
        {{"--bench-frames", "9", "--headless"}, "kelvorin: --bench-frames times a window; drop --headless"},
        {{"--headless", "--levels", "2"}, "kelvorin: --levels counts autoplay level-ups; add --autoplay"},
        {{"--autoplay-skill", "0.5"}, "kelvorin: --autoplay-skill sets the autoplay player; add --autoplay"},
        {{"--autoplay-shop"}, "kelvorin: --autoplay-shop sends the autoplay player to the shop; add --autoplay"},
        {{"--replay", "a", "--record", "b"}, "kelvorin: --record and --replay: a replay is the recording; drop one"},
        {{"--replay", "a", "--autoplay"}, "kelvorin: --replay plays the recorded input; drop --autoplay"},
        {{"--replay", "a", "--seed", "4"}, "kelvorin: --replay plays the recorded seed; drop --seed"},
        {{"--replay", "a", "--data-dir", "d"},
         "kelvorin: --replay plays on the recorded save in a folder of its own; drop --data-dir"},
        {{"--replay", ""}, "kelvorin: bad value '' for --replay (expected FILE)"},
        {{"--frames", "-1"},
         "kelvorin: bad value '-1' for --frames (expected a whole number from 0 to 9223372036854775807)"},
        {{"--autoplay", "--levels", "0"},
         "kelvorin: bad value '0' for --levels (expected a whole number from 1 to 2147483647)"},
        {{"--autoplay", "--autoplay-skill", "1.5"},
         "kelvorin: bad value '1.5' for --autoplay-skill (expected a number from 0 to 1)"},
        {{"--bench-frames=0"},
         "kelvorin: bad value '0' for --bench-frames (expected a whole number from 1 to 9223372036854775807)"},
        {{"--headless", "--msaa", "4"}, "kelvorin: --msaa sets how a window draws; drop --headless"},
        {{"--shots", "5-9"}, "kelvorin: --shots numbers copies of the --screenshot file; add --screenshot"},
        {{"--screenshot", "a.png", "--shots", "9-5"},
         "kelvorin: bad value '9-5' for --shots (expected FROM-TO, whole frame numbers from 1 with FROM <= TO, ranges "
         "apart by commas)"},
        {{"--screenshot", "a.png", "--shots", "0-5"},
         "kelvorin: bad value '0-5' for --shots (expected FROM-TO, whole frame numbers from 1 with FROM <= TO, ranges "
         "apart by commas)"},
        {{"--screenshot", "a.png", "--shots", "3-5,"},
         "kelvorin: bad value '3-5,' for --shots (expected FROM-TO, whole frame numbers from 1 with FROM <= TO, ranges "
         "apart by commas)"},
        {{"--msaa", "-2"}, "kelvorin: bad value '-2' for --msaa (expected a whole number from 0 to 2147483647)"},
        {{"--seed", "x"}, "kelvorin: bad value 'x' for --seed (expected a whole number from 0 to 18446744073709551615)"},
        {{"--push-base", "https://"},
         "kelvorin: bad value 'https://' for --push-base (expected https://host[:port][/path], http:// to this "
         "machine, file:///path or off)"},
        {{"--push-base", "http://push.kelvorin.org"},
         "kelvorin: bad value 'http://push.kelvorin.org' for --push-base (expected https://host[:port][/path], "
         "http:// to this machine, file:///path or off)"},
        {{"--" + std::string(500, 'x')},
         "kelvorin: unknown flag '--xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (502 bytes)' (see --help)"},
        {{"--window-size", "10x10"},
         "kelvorin: bad value '10x10' for --window-size (expected WxH, each a whole number of at least 100)"},
        {{"--window-size", "720x99"},
         "kelvorin: bad value '720x99' for --window-size (expected WxH, each a whole number of at least 100)"},
        // A flag where a value belongs is a missing value, not a folder or file of that name.
        {{"--data-dir", "--headless"}, "kelvorin: --data-dir needs a value DIR"},
        {{"--log", "-h"}, "kelvorin: --log needs a value FILE"},
        {{"--headless", "--seed"}, "kelvorin: --seed needs a value N"},
        {{"--log=--odd-name.log", "--headless"}, ""},
        {{"--window-size", "100x100"}, ""},
        {{"--msaa", "0"}, ""},
        {{"--headless", "--autoplay", "--levels", "2", "--autoplay-skill", "0"}, ""},
        {{"--screenshot", "out.png", "--bench-frames", "3"}, ""},
        {{"--screenshot", "out.png", "--shots", "1-3,7-7", "--bench-frames", "9"}, ""},
        {{"--push-base", "OFF"}, ""},
        {{"--headless", "--autoplay", "--autoplay-shop", "--record", "run.kelreplay"}, ""},
    };
    // The checks inside are EXPECTs, so a failing row doesn't stop the rows after it from being
    // tried.
    for (const Case& c : cases) {
        ParseResult parsed = ParseOptions(c.args);
        EXPECT_EQ(parsed.error, c.error) << c.args.front();
        // Still runs when the comparison above has failed, and so tells a message that was merely
        // reworded from one that now spans several lines.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(Flags, ShortHelpIsHelp) {
    // Passed alone, -h is a request for help; after --log in the table above it counts as a flag,
    // not as the missing file name.
    ParseResult parsed = ParseOptions({"-h"});
    EXPECT_EQ(parsed.error, "");
    // An empty error alone would not show that the flag had any effect, so the option it sets is
    // checked as well.
    EXPECT_TRUE(parsed.options.help);
    EXPECT_NE(UsageText().find("-h"), std::string::npos);
}

}  // namespace
