// The criteria of one search: where to look and what to accept, joined from the name and
// location, attribute, time-stamp, size and content criteria. Matches runs their tests in a
// fixed order, cheapest first, so a file is opened for its content only when all others passed.
#pragma once

#include <string_view>

#include "platform/dir_listing.h"
#include "search/attributes_criteria.h"
#include "search/content_criteria.h"
#include "search/datetime_criteria.h"
#include "search/file_criteria.h"
#include "search/size_criteria.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

class SearchCriteria {
 public:
  SearchCriteria() = default;

  // The five parts, owned for the whole life of the aggregate. Setting one copies the given
  // object into the owned one; the given object is never taken over.
  FileCriteria& Files() { return files_; }
  const FileCriteria& Files() const { return files_; }
  void SetFiles(const FileCriteria& value) { files_ = value; }

  AttributesCriteria& Attributes() { return attributes_; }
  const AttributesCriteria& Attributes() const { return attributes_; }
  void SetAttributes(const AttributesCriteria& value) { attributes_ = value; }

  DateTimeCriteria& TimeStamp() { return timeStamp_; }
  const DateTimeCriteria& TimeStamp() const { return timeStamp_; }
  void SetTimeStamp(const DateTimeCriteria& value) { timeStamp_ = value; }

  SizeCriteria& Size() { return size_; }
  const SizeCriteria& Size() const { return size_; }
  void SetSize(const SizeCriteria& value) { size_ = value; }

  ContentCriteria& Content() { return content_; }
  const ContentCriteria& Content() const { return content_; }
  void SetContent(const ContentCriteria& value) { content_ = value; }

  // Whether the entry `entry` of the folder `folder` (ending with the separator) is accepted.
  // The tests run in this order and the first that fails decides: attributes, size, time
  // stamps, the path filters of Files, the content (read through `fs`). The name masks are not
  // tested here: they chose what the listing returned.
  bool Matches(platform::FileSystem& fs, std::string_view folder,
               const platform::ListedEntry& entry) const;

  // Clears Files, Attributes, TimeStamp, Size and Content, in this order.
  void Clear();

 private:
  FileCriteria files_;
  AttributesCriteria attributes_;
  DateTimeCriteria timeStamp_;
  SizeCriteria size_;
  ContentCriteria content_;
};

}  // namespace ostrel::search
