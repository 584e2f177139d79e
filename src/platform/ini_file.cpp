/*
 * Reads go through Document, which parses the file on first use and keeps the result. WriteString
 * instead parses a fresh copy of the file, edits it and replaces the file, and only then installs
 * the edited copy as the cached document. A failed read for the cache counts as an empty file,
 * while a failed write throws IniWriteError with the full path.
 */
#include "platform/ini_file.h"

#include <memory>
#include <utility>

namespace ostrel::platform {

IniWriteError::IniWriteError(const std::string& fullPath)
    : std::runtime_error("Unable to write to " + fullPath), path_(fullPath) {}

IniFile::IniFile(std::string path, FileSystem& fileSystem)
    : path_(std::move(path)), fileSystem_(fileSystem) {}

const IniDocument& IniFile::Document() const {
  if (!document_) {
    std::string contents;
    // On failure whatever ReadWholeFile left in contents is dropped, so the document is empty.
    if (!fileSystem_.ReadWholeFile(path_, contents)) contents.clear();
    document_.emplace(contents);
  }
  return *document_;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  return Document().ReadString(section, key, defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  return Document().ReadInteger(section, key, defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return Document().ReadBool(section, key, defaultValue);
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  return Document().Find(section, key);
}

bool IniFile::SectionExists(std::string_view section) const {
  return Document().SectionExists(section);
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Document().ValueExists(section, key);
}

std::vector<std::string> IniFile::ReadSections() const {
  return Document().ReadSections();
}

std::vector<std::string> IniFile::ReadSectionKeys(std::string_view section) const {
  return Document().ReadSectionKeys(section);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Held from the read to the replacement: another process that wrote in between would
  // otherwise lose its keys to this replacement. Without a lock the write goes on as before.
  const std::unique_ptr<UpdateLock> lock = fileSystem_.LockForUpdate(path_);
  std::string contents;
  if (!fileSystem_.ReadWholeFile(path_, contents)) {
    // A file that exists but cannot be read must not be replaced by one holding a single key.
    if (fileSystem_.FileExists(path_)) throw IniWriteError(fileSystem_.FullPath(path_));
    // A file that does not exist starts empty, so the write creates it with one section and one
    // key.
    contents.clear();
  }
  IniDocument document(contents);
  document.Write(section, key, value);
  if (!fileSystem_.ReplaceFile(path_, document.Text())) {
    throw IniWriteError(fileSystem_.FullPath(path_));
  }
  // The cache changes only after ReplaceFile succeeds, so after a throw the object keeps its
  // earlier state, and the next read sees the text just written.
  document_ = std::move(document);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  // std::to_string gives plain decimal, which ParseIniInteger reads back unchanged, negative
  // values included.
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace ostrel::platform
