// The criteria of one search: where to look and what to accept, joined from the name and
// location, attribute, time-stamp, size and content criteria. Matches runs their tests in a
// fixed order, cheapest first, so a file is opened for its content only when all others passed.
#pragma once

#include <string_view>

#include "platform/dir_entry.h"
#include "search/attributes_criteria.h"
#include "search/content_criteria.h"
#include "search/custom_criteria.h"
#include "search/datetime_criteria.h"
#include "search/file_criteria.h"
#include "search/size_criteria.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

class TSearchCriteria : public TCustomCriteria {
 public:
  TSearchCriteria() = default;
  // Copies go through Assign, part by part.
  TSearchCriteria(const TSearchCriteria& other);
  TSearchCriteria& operator=(const TSearchCriteria& other);

  // The five parts, owned for the whole life of the aggregate. Setting one copies the given
  // object into the owned one; the given object is never taken over.
  TFileCriteria& Files() { return files_; }
  const TFileCriteria& Files() const { return files_; }
  void SetFiles(const TFileCriteria& value) { files_.Assign(value); }

  TAttributesCriteria& Attributes() { return attributes_; }
  const TAttributesCriteria& Attributes() const { return attributes_; }
  void SetAttributes(const TAttributesCriteria& value) { attributes_.Assign(value); }

  TDateTimeCriteria& TimeStamp() { return timeStamp_; }
  const TDateTimeCriteria& TimeStamp() const { return timeStamp_; }
  void SetTimeStamp(const TDateTimeCriteria& value) { timeStamp_.Assign(value); }

  TSizeCriteria& Size() { return size_; }
  const TSizeCriteria& Size() const { return size_; }
  void SetSize(const TSizeCriteria& value) { size_.Assign(value); }

  TContentCriteria& Content() { return content_; }
  const TContentCriteria& Content() const { return content_; }
  void SetContent(const TContentCriteria& value) { content_.Assign(value); }

  // Whether the entry `entry` of the folder `folder` (ending with the separator) is accepted.
  // The tests run in this order and the first that fails decides: attributes, size, time
  // stamps, the path filters of Files, the content (read through `fs`). The name masks are not
  // tested here: they chose what the listing returned.
  bool Matches(platform::FileSystem& fs, std::string_view folder,
               const platform::DirEntry& entry) const;

  // Clears Files, Attributes, TimeStamp, Size and Content, in this order.
  void Clear() override;
  // Copies the five parts in the same order, each by its own Assign.
  void Assign(const TCustomCriteria& source) override;
  const char* ClassName() const override { return "TSearchCriteria"; }

 private:
  TFileCriteria files_;
  TAttributesCriteria attributes_;
  TDateTimeCriteria timeStamp_;
  TSizeCriteria size_;
  TContentCriteria content_;
};

}  // namespace ostrel::search
