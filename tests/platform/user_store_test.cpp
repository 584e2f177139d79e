/*
 * Drives the INI-backed user store over an in-memory file system. The cases cover defaults for a
 * missing file, the section layout it writes, case-insensitive lookups and loose conversion of
 * text values. They also show that each read reloads the file and that a refused write throws.
 */
#include "platform/user_store.h"

#include <gtest/gtest.h>

#include "settings/memory_file_system.h"
#include "support/native_line_ends.h"
#include "support/native_path.h"

namespace ostrel::platform {
namespace {

// The store is given the NativePath form of this path, while the tests index fs.files by it as
// written.
constexpr char kStore[] = "/cfg/Ostrel Labs/Ostrel Disk Cleaner.ini";

TEST(IniUserStoreTest, MissingStoreGivesDefaults) {
  test::MemoryFileSystem fs;
  auto store = CreateIniUserStore(test::NativePath(kStore), fs);
  EXPECT_EQ(store->ReadInteger("QC", "c1", 180), 180);
  EXPECT_FALSE(store->ReadBool("QC", "Saved", false));
  EXPECT_TRUE(store->ReadBool("QC", "Saved", true));
}

// Writes stay grouped by section in first-use order, with a blank line between sections. A read
// with "qc" and "C1" finds "QC" and "c1".
TEST(IniUserStoreTest, SubkeysAreSectionsAndTheFolderIsCreated) {
  test::MemoryFileSystem fs;
  auto store = CreateIniUserStore(test::NativePath(kStore), fs);
  store->WriteInteger("QC", "c1", 200);
  store->WriteBool("QC", "Saved", true);
  store->WriteInteger("EL", "Left", -8);
  EXPECT_EQ(fs.files.at(kStore),
            test::WithNativeLineEnds("[QC]\nc1=200\nSaved=1\n\n[EL]\nLeft=-8\n"));
  EXPECT_EQ(store->ReadInteger("qc", "C1", 0), 200);
  EXPECT_TRUE(store->ReadBool("QC", "Saved", false));
  EXPECT_EQ(store->ReadInteger("EL", "Left", 0), -8);
}

// "$A0" reads as hexadecimal 160, and "wide" is no number, so the default 200 comes back. "yes"
// counts as false, while "2" counts as true.
TEST(IniUserStoreTest, TextValuesAreReadByConversion) {
  test::MemoryFileSystem fs;
  fs.Add(kStore, "[FC]\nc1=$A0\nc2=wide\nMaximized=yes\nSaved=2\n");
  auto store = CreateIniUserStore(test::NativePath(kStore), fs);
  EXPECT_EQ(store->ReadInteger("FC", "c1", 0), 160);
  EXPECT_EQ(store->ReadInteger("FC", "c2", 200), 200);
  EXPECT_FALSE(store->ReadBool("FC", "Maximized", false));
  EXPECT_TRUE(store->ReadBool("FC", "Saved", false));
}

// The first read finds no file and returns the default. The file added afterwards is seen on the
// next read.
TEST(IniUserStoreTest, EveryReadSeesTheStoreAsItIsNow) {
  test::MemoryFileSystem fs;
  auto store = CreateIniUserStore(test::NativePath(kStore), fs);
  EXPECT_EQ(store->ReadInteger("PP", "Top", 1), 1);
  fs.Add(kStore, "[PP]\nTop=77\n");  // another copy of the program closed its window
  EXPECT_EQ(store->ReadInteger("PP", "Top", 1), 77);
}

TEST(IniUserStoreTest, RefusedWriteThrowsWithThePlatformMessage) {
  test::MemoryFileSystem fs;
  fs.refuseWrites = true;
  auto store = CreateIniUserStore(test::NativePath(kStore), fs);
  try {
    store->WriteBool("QC", "Saved", true);
    FAIL() << "no exception";
  } catch (const UserStoreWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + test::NativePath(kStore));
  }
}

}  // namespace
}  // namespace ostrel::platform
