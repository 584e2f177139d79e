// The registry store, over a key of the test's own below HKEY_CURRENT_USER.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/user_store.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

// Shared parent key; each fixture uses a random subkey below it.
constexpr char kTestsKey[] = "Software\\Ostrel Labs Tests";

class Win32UserStoreTest : public ::testing::Test {
 protected:
  Win32UserStoreTest() {
    std::random_device seed;
    keyPath_ = std::string(kTestsKey) + "\\" + std::to_string(seed()) + std::to_string(seed());
  }
  // Removes this test's whole tree first. The parent goes only once it is empty.
  ~Win32UserStoreTest() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str());
    // Only when no other test's key is left in it.
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);
  }

  // Stores a value of any kind below the test's key, as another program might have.
  void SetRaw(const std::string& subkey, const char* name, DWORD type, const void* data,
              DWORD size) {
    // Writes any type and size, so tests can store values the store itself would never write.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, (keyPath_ + "\\" + subkey).c_str(), name, type,
                              data, size),
              ERROR_SUCCESS);
  }
  void SetText(const std::string& subkey, const char* name, const std::string& text) {
    SetRaw(subkey, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }

  // The type stays REG_NONE when the read fails, and the data then stays empty.
  struct RawValue {
    DWORD type = REG_NONE;
    std::string data;
  };
  // RRF_RT_ANY accepts every type, and RRF_NOEXPAND keeps REG_EXPAND_SZ text unexpanded, so the
  // bytes come back as stored. A value over 256 bytes fails to read and gives an empty RawValue.
  RawValue GetRaw(const std::string& subkey, const char* name) {
    RawValue value;
    char buffer[256];
    DWORD size = sizeof(buffer);
    if (RegGetValueA(HKEY_CURRENT_USER, (keyPath_ + "\\" + subkey).c_str(), name,
                     RRF_RT_ANY | RRF_NOEXPAND, &value.type, buffer, &size) == ERROR_SUCCESS) {
      // Copies exactly `size` bytes, so a text's terminating zero stays part of the compared data.
      value.data.assign(buffer, size);
    }
    return value;
  }

  std::string keyPath_;
};

TEST_F(Win32UserStoreTest, MissingKeySubkeyOrValueGivesTheDefault) {
  auto store = CreateRegistryUserStore(keyPath_);
  // Nothing exists yet, so each read returns its default, whether that is true or false.
  EXPECT_EQ(store->ReadInteger("QC", "c1", 180), 180);
  EXPECT_FALSE(store->ReadBool("QC", "Saved", false));
  EXPECT_TRUE(store->ReadBool("QC", "Saved", true));

  store->WriteInteger("FC", "c1", 130);
  // A write in FC makes nothing appear under QC, or under another value name in FC.
  EXPECT_EQ(store->ReadInteger("QC", "c1", -1), -1);    // another subkey
  EXPECT_EQ(store->ReadInteger("FC", "c2", 200), 200);  // another value
  EXPECT_EQ(store->ReadInteger("FC", "c1", 0), 130);
}

// Integers are stored as REG_DWORD; flags are stored as the texts "1" and "0" with their
// terminators.
TEST_F(Win32UserStoreTest, IntegersAreNumbersAndFlagsAreTexts) {
  auto store = CreateRegistryUserStore(keyPath_);
  store->WriteInteger("QC", "c1", 310);
  store->WriteInteger("QC", "Left", -8);
  store->WriteBool("QC", "Saved", true);
  store->WriteBool("QC", "Maximized", false);

  const RawValue width = GetRaw("QC", "c1");
  EXPECT_EQ(width.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(width.data, std::string("\x36\x01\0\0", 4));
  const RawValue left = GetRaw("QC", "Left");
  EXPECT_EQ(left.type, static_cast<DWORD>(REG_DWORD));
  // A negative number keeps its 32 bits unchanged in the DWORD.
  EXPECT_EQ(left.data, std::string("\xF8\xFF\xFF\xFF", 4));
  const RawValue saved = GetRaw("QC", "Saved");
  EXPECT_EQ(saved.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(saved.data, std::string("1\0", 2));
  EXPECT_EQ(GetRaw("QC", "Maximized").data, std::string("0\0", 2));

  // Subkey and value names differ only in case from the writes, and the registry still finds them.
  EXPECT_EQ(store->ReadInteger("qc", "C1", 0), 310);  // registry names ignore case
  EXPECT_EQ(store->ReadInteger("QC", "Left", 0), -8);
  EXPECT_TRUE(store->ReadBool("QC", "Saved", false));
  EXPECT_FALSE(store->ReadBool("QC", "Maximized", true));

  // A second write replaces the first, also with a value of the other kind.
  store->WriteBool("QC", "c1", true);
  // Writing a flag over an integer changes the value's type. Reading it as an integer then
  // converts the text "1" back to 1.
  EXPECT_EQ(GetRaw("QC", "c1").type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(store->ReadInteger("QC", "c1", 0), 1);
}

TEST_F(Win32UserStoreTest, ExtremeIntegersKeepTheirThirtyTwoBits) {
  auto store = CreateRegistryUserStore(keyPath_);
  // The default 42 differs from every value tried, so a failed read would show.
  for (std::int32_t value : {INT32_MIN, -1, 0, INT32_MAX}) {
    store->WriteInteger("EL", "c1", value);
    EXPECT_EQ(store->ReadInteger("EL", "c1", 42), value);
  }
}

// A value stored as the other kind, or as neither, is converted or gives the default.
TEST_F(Win32UserStoreTest, ValuesOfTheOtherKindAreConverted) {
  struct TextCase {
    const char* text;
    std::int32_t integer;  // read with the default 77
    bool flag;             // read with the default true
  };
  // Integers parse decimal, "$" hex and "0x" hex. A leading space, other text, an empty text or a
  // number beyond 32 bits gives the default 77. A flag is false only for a text that parses to 0;
  // "wide" cannot be told apart from true here, because the default is true.
  const TextCase textCases[] = {
      {"200", 200, true},        {"-8", -8, true}, {"$A0", 160, true},
      {"0x10", 16, true},        {"0", 0, false},  {"2", 2, true},
      {"wide", 77, true},        {"", 77, true},   {" 5", 77, true},
      {"99999999999", 77, true},
  };
  auto store = CreateRegistryUserStore(keyPath_);
  for (const TextCase& item : textCases) {
    SCOPED_TRACE(item.text);
    SetText("FC", "value", item.text);
    EXPECT_EQ(store->ReadInteger("FC", "value", 77), item.integer);
    EXPECT_EQ(store->ReadBool("FC", "value", true), item.flag);
  }

  const DWORD zero = 0;
  const DWORD seven = 7;
  // A DWORD reads as a flag by zero or non-zero.
  SetRaw("FC", "flag", REG_DWORD, &zero, sizeof(zero));
  EXPECT_FALSE(store->ReadBool("FC", "flag", true));
  SetRaw("FC", "flag", REG_DWORD, &seven, sizeof(seven));
  EXPECT_TRUE(store->ReadBool("FC", "flag", false));

  // A text stored without its terminating zero, or with text after a zero.
  SetRaw("FC", "unterminated", REG_SZ, "123", 3);
  // A text without its terminator is still read in full.
  EXPECT_EQ(store->ReadInteger("FC", "unterminated", 0), 123);
  SetRaw("FC", "inner zero", REG_SZ,
         "45\0"
         "6",
         5);
  // Reading stops at the first zero, so the "6" after it is ignored.
  EXPECT_EQ(store->ReadInteger("FC", "inner zero", 0), 45);
  SetRaw("FC", "expandable", REG_EXPAND_SZ, "12", 3);
  // REG_EXPAND_SZ is read as text too.
  EXPECT_EQ(store->ReadInteger("FC", "expandable", 0), 12);

  // Neither a number nor a text: the default.
  const unsigned char bytes[4] = {1, 0, 0, 0};
  SetRaw("FC", "binary", REG_BINARY, bytes, sizeof(bytes));
  // Binary data, a QWORD, or a DWORD only 2 bytes long is no integer, so each gives the default.
  EXPECT_EQ(store->ReadInteger("FC", "binary", 9), 9);
  EXPECT_FALSE(store->ReadBool("FC", "binary", false));
  const unsigned long long wide = 5;
  SetRaw("FC", "qword", REG_QWORD, &wide, sizeof(wide));
  EXPECT_EQ(store->ReadInteger("FC", "qword", 9), 9);
  SetRaw("FC", "short", REG_DWORD, bytes, 2);
  EXPECT_EQ(store->ReadInteger("FC", "short", 9), 9);
}

// Nothing is cached: each read sees writes made by another store or made directly, and a deleted
// key gives defaults again.
TEST_F(Win32UserStoreTest, EveryReadSeesTheStoreAsItIsNow) {
  auto store = CreateRegistryUserStore(keyPath_);
  auto other = CreateRegistryUserStore(keyPath_);  // another copy of the program
  EXPECT_EQ(store->ReadInteger("PP", "Top", 1), 1);
  other->WriteInteger("PP", "Top", 77);
  EXPECT_EQ(store->ReadInteger("PP", "Top", 1), 77);
  SetText("PP", "Top", "78");
  EXPECT_EQ(store->ReadInteger("PP", "Top", 1), 78);
  RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str());
  EXPECT_EQ(store->ReadInteger("PP", "Top", 1), 1);
}

TEST_F(Win32UserStoreTest, KeyAndParentsAreCreatedAtTheFirstWrite) {
  auto store = CreateRegistryUserStore(keyPath_ + "\\Company\\Program");
  HKEY key = nullptr;
  // The parent key does not exist before the first write.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (keyPath_ + "\\Company").c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // A read must not create the key or its parents.
  store->ReadInteger("QC", "c1", 0);  // a read creates nothing
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (keyPath_ + "\\Company").c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  store->WriteInteger("QC", "c1", 5);
  EXPECT_EQ(GetRaw("Company\\Program\\QC", "c1").type, static_cast<DWORD>(REG_DWORD));
}

// The system's text for an error, as a message box shows it.
std::string SystemText(DWORD code) {
  // Zeroed so that a failed FormatMessageA leaves an empty text.
  char buffer[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                 buffer, sizeof(buffer), nullptr);
  std::string text = buffer;
  // System messages end in a line break, sometimes with a space before it; these are trimmed off
  // the end.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

TEST_F(Win32UserStoreTest, RefusedWriteThrowsWithTheSystemMessage) {
  // A key that lives only until the system restarts cannot hold a lasting subkey, which is
  // what the store creates for each subkey.
  HKEY volatileKey = nullptr;
  // A volatile key cannot hold a non-volatile subkey, so creating the store's QC subkey below it
  // fails with ERROR_CHILD_MUST_BE_VOLATILE.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(volatileKey);
  auto store = CreateRegistryUserStore(keyPath_);
  // Both writes must throw, the integer write and the flag write.
  for (int write = 0; write < 2; ++write) {
    try {
      if (write == 0) {
        store->WriteInteger("QC", "c1", 180);
      } else {
        store->WriteBool("QC", "Saved", true);
      }
      // Reached only when the write did not throw.
      ADD_FAILURE() << "no exception";
    } catch (const UserStoreWriteError& error) {
      const std::string message = error.what();
      EXPECT_FALSE(message.empty());
      EXPECT_EQ(message, SystemText(ERROR_CHILD_MUST_BE_VOLATILE));
      // The message must carry no line break, only the trimmed system text.
      EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos);
    }
  }
  // The failed write stored nothing, so the read gives the default.
  EXPECT_EQ(store->ReadInteger("QC", "c1", 3), 3);
}

}  // namespace
}  // namespace ostrel::platform
