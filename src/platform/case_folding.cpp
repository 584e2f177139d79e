/*
 * Folds a character either by ASCII arithmetic or through a table of runs sorted by first. Each
 * run maps count code points, spaced stride apart from first, by adding difference.
 */
#include "platform/case_folding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ostrel::platform {
namespace {

struct FoldRun {
  std::uint32_t first;
  std::uint32_t count;
  std::uint32_t stride;
  std::int32_t difference;
};

constexpr FoldRun kRuns[] = {
#include "platform/case_folding_table.inc"
};

}  // namespace

char32_t SimpleCaseFold(char32_t ch) {
  if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? ch + ('a' - 'A') : ch;
  // The last run that starts at or before the character.
  const FoldRun* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), ch,
                                        [](char32_t c, const FoldRun& r) { return c < r.first; });
  if (run == std::begin(kRuns)) return ch;
  --run;
  const std::uint32_t offset = ch - run->first;
  // A character between a run's members (offset not a multiple of stride) or past its last member
  // keeps its own form.
  if (offset % run->stride != 0 || offset / run->stride >= run->count) return ch;
  return static_cast<char32_t>(static_cast<std::int64_t>(ch) + run->difference);
}

}  // namespace ostrel::platform
