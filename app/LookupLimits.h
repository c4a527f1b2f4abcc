#pragma once

namespace vellumora::lookup_limits {

// The most results one lookup lists, in the panel and on the command line alike.
inline constexpr int results = 50;
// Below this many results, headwords that merely contain the word are looked for too.
inline constexpr int substringFallbackThreshold = 10;

} // namespace vellumora::lookup_limits
