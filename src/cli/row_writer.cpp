/*
 * Writes listing rows as JSON Lines or as NUL-ended paths. Both writers share BufferedWriter,
 * which gathers text in one string and hands it to the sink whenever a finished row leaves it at
 * 64 KiB or more, at Summary, and on destruction. A command calls Row for each row and then
 * Summary. JsonWriter escapes every text field and adds the exact bytes in hexadecimal when the
 * path is not valid UTF-8.
 */
#include "cli/row_writer.h"

#include <string>

#include "cli/iso_time.h"
#include "cli/json_text.h"
#include "platform/code_page.h"
#include "search/attributes_criteria.h"

namespace ostrel::cli {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;

class BufferedWriter : public RowWriter {
 public:
  // The extra room usually lets the row that crosses the flush mark fit without the buffer
  // growing.
  explicit BufferedWriter(Sink sink) : sink_(std::move(sink)) { buffer_.reserve(kFlushAt + 4096); }
  ~BufferedWriter() override { Flush(); }
  void Flush() override {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 protected:
  // It is checked only after a whole row, so no row is ever split between two blocks.
  void RowDone() {
    if (buffer_.size() >= kFlushAt) Flush();
  }
  std::string buffer_;

 private:
  Sink sink_;
};

// Opens a further field; the leading comma means the object must already hold a field.
void AppendField(std::string& out, std::string_view name) {
  out.append(",\"").append(name).append("\":");
}

void AppendNumber(std::string& out, std::int64_t value) {
  out.append(std::to_string(value));
}

void AppendTime(std::string& out, std::string_view name, const platform::FileTime* time) {
  AppendField(out, name);
  if (time == nullptr) {
    out.append("null");
    return;
  }
  out.push_back('"');
  // Not escaped: the time text holds only digits and punctuation.
  out.append(IsoLocalTime(*time));
  out.push_back('"');
}

class JsonWriter : public BufferedWriter {
 public:
  using BufferedWriter::BufferedWriter;

  void Row(const ListedRow& row) override {
    std::string path;
    path.reserve(row.folder.size() + row.name.size());
    path.append(row.folder).append(row.name);
    buffer_.append("{\"path\":");
    AppendJsonString(buffer_, path);
    // A script rebuilds the exact bytes from here when the text had to lose some.
    if (!platform::IsValidUtf8(path)) {
      AppendField(buffer_, "path_hex");
      buffer_.push_back('"');
      AppendHex(buffer_, path);
      buffer_.push_back('"');
    }
    AppendField(buffer_, "folder");
    AppendJsonString(buffer_, row.folder);
    AppendField(buffer_, "name");
    AppendJsonString(buffer_, row.name);
    AppendField(buffer_, "type");
    AppendJsonString(buffer_, row.type);
    AppendField(buffer_, "size");
    AppendNumber(buffer_, row.size);
    const platform::DirEntry* entry = row.entry;
    AppendTime(buffer_, "created", entry != nullptr ? &entry->created : nullptr);
    AppendTime(buffer_, "modified", entry != nullptr ? &entry->modified : nullptr);
    AppendTime(buffer_, "accessed", entry != nullptr ? &entry->accessed : nullptr);
    AppendField(buffer_, "attributes");
    buffer_.push_back('[');
    bool first = true;
    for (const search::AttributeProperty& property : search::kAttributeProperties) {
      // Property index 1 maps to bit 0x1 and index 3 to bit 0x4; names are written in table order,
      // and a null entry gives an empty array.
      const std::uint32_t bit = 1u << (property.index - 1);
      if (entry == nullptr || (entry->attributes & bit) == 0) continue;
      if (!first) buffer_.push_back(',');
      first = false;
      buffer_.push_back('"');
      buffer_.append(property.name);
      buffer_.push_back('"');
    }
    buffer_.push_back(']');
    if (!row.target.empty()) {
      AppendField(buffer_, "target");
      AppendJsonString(buffer_, row.target);
    }
    buffer_.append("}\n");
    RowDone();
  }

  ListingFormat Form() const override { return ListingFormat::kJson; }

  void Summary(const ListingTotals& totals) override {
    buffer_.append("{\"summary\":true");
    AppendField(buffer_, "rows");
    AppendNumber(buffer_, static_cast<std::int64_t>(totals.rows));
    AppendField(buffer_, "bytes");
    AppendNumber(buffer_, totals.bytes);
    // The deletion fields and folders_removed appear only when the command set them.
    if (totals.deleted != nullptr) AppendDeletionFields(buffer_, *totals.deleted);
    if (totals.foldersRemoved) {
      AppendField(buffer_, "folders_removed");
      AppendNumber(buffer_, static_cast<std::int64_t>(*totals.foldersRemoved));
    }
    buffer_.append("}\n");
    // Flushed at once, so the whole listing has reached the sink when Summary returns.
    Flush();
  }
};

class NullWriter : public BufferedWriter {
 public:
  using BufferedWriter::BufferedWriter;

  void Row(const ListedRow& row) override {
    // No escaping: the bytes go out as they are, which is what xargs -0 reads.
    buffer_.append(row.folder).append(row.name).push_back('\0');
    RowDone();
  }
  void Summary(const ListingTotals&) override { Flush(); }
  ListingFormat Form() const override { return ListingFormat::kNull; }
};

}  // namespace

std::unique_ptr<RowWriter> MakeRowWriter(ListingFormat format, RowWriter::Sink sink) {
  // Any form other than kNull, kText included, gets the JSON writer.
  if (format == ListingFormat::kNull) return std::make_unique<NullWriter>(std::move(sink));
  return std::make_unique<JsonWriter>(std::move(sink));
}

// The counts are cast to int64 for AppendNumber, and to_trash is written as a JSON boolean.
void AppendDeletionFields(std::string& object, const tools::DeletionSummary& summary) {
  AppendField(object, "deleted");
  AppendNumber(object, static_cast<std::int64_t>(summary.deleted));
  AppendField(object, "left");
  AppendNumber(object, static_cast<std::int64_t>(summary.left));
  AppendField(object, "bytes_done");
  AppendNumber(object, summary.bytesDone);
  AppendField(object, "bytes_left");
  AppendNumber(object, summary.bytesLeft);
  AppendField(object, "to_trash");
  object.append(summary.toTrash ? "true" : "false");
}

}  // namespace ostrel::cli
