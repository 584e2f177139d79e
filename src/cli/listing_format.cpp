/*
 * Picks a listing's form from --json and --null; giving both is a usage error, and giving neither
 * yields the tab-separated text.
 */
#include "cli/listing_format.h"

namespace ostrel::cli {

ListingFormat ListingFormatOf(const ParsedArguments& parsed) {
  const bool json = parsed.Has(kJsonOption.name);
  const bool null = parsed.Has(kNullOption.name);
  if (json && null) throw UsageError("--json and --null cannot be given together");
  if (json) return ListingFormat::kJson;
  if (null) return ListingFormat::kNull;
  return ListingFormat::kText;
}

}  // namespace ostrel::cli
