// The worker side of a Quick clear or Full clear scan: turns each reported file into a result
// row (with the type name of its extension), stored compactly as the list stores it, counts the
// folders entered, and hands both to the window thread in batches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/shell.h"
#include "search/find_file.h"
#include "tools/file_row_list.h"
#include "tools/type_name_cache.h"
#include "tools/worker_batches.h"

namespace ostrel::tools {

struct ScanBatch {
  FileRowList rows;           // in report order
  std::uint64_t folders = 0;  // folders entered since the previous batch
  std::string lastFolder;     // the last of them

  bool Empty() const { return rows.empty() && folders == 0; }
  std::size_t Size() const { return rows.size(); }
};

class ScanBatches {
 public:
  using Deliver = std::function<void(ScanBatch& batch)>;

  ScanBatches(platform::Shell& shell, platform::Dispatcher& dispatcher, Deliver deliver);

  // Points the search's OnFileMatch and OnFolderChange here. The search must be destroyed
  // before this object.
  void Attach(search::FindFile& search);

  // Owner thread, before Execute.
  void Reset() { batches_.Reset(); }
  // Owner thread, in OnSearchFinish: delivers what is left.
  void Finish() { batches_.Finish(); }

  // How many times the shell was asked for a type name so far.
  std::size_t TypeNameLookups() const { return typeNames_.Lookups(); }

 private:
  void FileMatched(const search::FileDetails& details);
  void FolderEntered(const std::string& folder);

  TypeNameCache typeNames_;  // used by the worker only
  WorkerBatches<ScanBatch> batches_;
};

}  // namespace ostrel::tools
