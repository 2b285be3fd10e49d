#pragma once
// The push server's one-line configuration, as text:
//   version,switch,urlios,urlandroid,urlimgcn,urlimgen[,ignored...]
// cut at every comma, no quoting. Pure text work, apart from any download.
#include <string>
#include <string_view>
#include <vector>

namespace pushcfg {

// Every carriage return and line feed becomes a blank, then white space goes
// from both ends: the text that is logged, cached and split.
std::string Clean(std::string_view downloaded);
// Cut at every comma: "a,,b" → {"a", "", "b"}; "" → {""}.
std::vector<std::string> Split(std::string_view cleaned);
// Field 0: everything before the first comma, or the whole text.
std::string Version(std::string_view cfg);

}  // namespace pushcfg
