/*
 * Runs on the worker thread, where the search reports its matches: each matched file becomes a row
 * in the current batch carrying its extension's type name, each folder entered raises the batch's
 * folder count and replaces its last folder, and every report ends in Poll, which lets
 * WorkerBatches decide whether to hand the batch to the window thread.
 */
#include "tools/scan_batches.h"

#include <utility>

namespace ostrel::tools {

ScanBatches::ScanBatches(platform::Shell& shell, platform::Dispatcher& dispatcher, Deliver deliver)
    : typeNames_(shell), batches_(dispatcher, std::move(deliver)) {}

void ScanBatches::Attach(search::FindFile& search) {
  search.OnFileMatch = [this](search::FindFile&, const search::FileDetails& details) {
    FileMatched(details);
  };
  search.OnFolderChange = [this](search::FindFile&, const std::string& folder,
                                 search::FolderIgnore&) { FolderEntered(folder); };
}

void ScanBatches::FileMatched(const search::FileDetails& details) {
  const std::shared_ptr<const std::string> typeName =
      typeNames_.TypeNameOf(details.location, details.name);
  batches_.Current().rows.Add(details.location, details.name, *typeName, details.size, details.id);
  // Polling after every row, not only on a folder change, lets a long folder's files leave in
  // batches while the scan is still inside it.
  batches_.Poll();
}

void ScanBatches::FolderEntered(const std::string& folder) {
  ScanBatch& batch = batches_.Current();
  ++batch.folders;
  batch.lastFolder = folder;
  batches_.Poll();
}

}  // namespace ostrel::tools
