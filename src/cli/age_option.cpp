/*
 * Reads "--older-than" as a decimal int32, accepting only values from 0 to the configuration's age
 * limit and throwing a UsageError for anything else.
 */
#include "cli/age_option.h"

#include <charconv>
#include <string>

#include "settings/config_store.h"

namespace ostrel::cli {
namespace {

constexpr std::int32_t kMostDays = settings::ConfigStore::kMostMinAgeDays;

}  // namespace

std::optional<std::int32_t> OlderThanDays(const ParsedArguments& parsed) {
  const std::optional<std::string> value = parsed.Value(kOlderThanOption.name);
  if (!value) return std::nullopt;
  std::int32_t days = -1;
  const char* end = value->data() + value->size();
  const auto [stop, error] = std::from_chars(value->data(), end, days);
  // from_chars rejects a leading '+' or blank, and overflow sets error. A trailing rest fails stop
  // != end: for "7d", stop lands on 'd'.
  if (value->empty() || error != std::errc() || stop != end || days < 0 || days > kMostDays) {
    throw UsageError("--older-than needs a whole number of days from 0 to " +
                     std::to_string(kMostDays) + ", not '" + *value + "'");
  }
  return days;
}

}  // namespace ostrel::cli
