#include "tools/scan_batches.h"

#include <utility>

namespace ostrel::tools {

ScanBatches::ScanBatches(platform::Shell& shell, platform::Dispatcher& dispatcher, Deliver deliver)
    : typeNames_(shell), batches_(dispatcher, std::move(deliver)) {}

void ScanBatches::Attach(search::TFindFile& search) {
  search.OnFileMatch = [this](search::TFindFile&, const search::TFileDetails& details) {
    FileMatched(details);
  };
  search.OnFolderChange = [this](search::TFindFile&, const std::string& folder,
                                 search::TFolderIgnore&) { FolderEntered(folder); };
}

void ScanBatches::FileMatched(const search::TFileDetails& details) {
  if (!lastLocation_ || *lastLocation_ != details.Location) {
    lastLocation_ = std::make_shared<const std::string>(details.Location);
  }
  FileRow row;
  row.name = details.Name;
  row.location = lastLocation_;
  row.typeName = typeNames_.TypeNameOf(details.Location, details.Name);
  row.size = details.Size;
  row.id = details.Id;
  batches_.Current().rows.push_back(std::move(row));
  batches_.Poll();
}

void ScanBatches::FolderEntered(const std::string& folder) {
  ScanBatch& batch = batches_.Current();
  ++batch.folders;
  batch.lastFolder = folder;
  batches_.Poll();
}

}  // namespace ostrel::tools
