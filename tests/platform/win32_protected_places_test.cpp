// The protected places of Windows and the deletions they refuse. The Windows folder, the
// Program Files folders, the profile and the temporary folder are laid out in the scratch
// folder and named through a bent system-call seam; the "Shell Folders" values are read from a
// key of the test's own below HKEY_CURRENT_USER.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_protected_places.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

using test::Exists;
using test::ScratchFolder;

// Each fixture adds a random subkey below this shared parent. The destructor deletes the parent
// afterwards, and RegDeleteKeyA fails while any other test's subkey is still in it.
constexpr char kTestsKey[] = "Software\\Ostrel Labs Tests";

// The system's folders and environment as the test lays them out; `redirects` open another
// entry than the one named, as a junction on the way or a short name would.
class PretendSystem : public Win32Calls {
 public:
  // Given back as the system's Windows folder by the override below.
  std::string windows;
  // Given back by GetTempPathA; the fixture stores it with a trailing backslash, the form the real
  // call returns.
  std::string temp;
  std::map<std::string, std::string> environment;  // any other variable is missing
  // The lookup is an exact std::map match on the string passed to CreateFileA, so only that exact
  // spelling is sent elsewhere.
  std::map<std::string, std::string> redirects;

  UINT GetWindowsDirectoryA(char* buffer, UINT capacity) override {
    return Answer(windows, buffer, capacity);
  }
  DWORD GetTempPathA(DWORD capacity, char* buffer) override {
    return Answer(temp, buffer, capacity);
  }
  // An absent name sets ERROR_ENVVAR_NOT_FOUND and returns 0, so the code under test sees a
  // missing variable and not an empty one.
  DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD capacity) override {
    const auto found = environment.find(name);
    if (found == environment.end()) {
      ::SetLastError(ERROR_ENVVAR_NOT_FOUND);
      return 0;
    }
    return Answer(found->second, buffer, capacity);
  }
  // Only the path changes; access, sharing, disposition and flags go unchanged to the base
  // Win32Calls::CreateFileA, which opens the redirect's target.
  HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags) override {
    const auto found = redirects.find(path);
    const char* opened = found != redirects.end() ? found->second.c_str() : path;
    return Win32Calls::CreateFileA(opened, access, share, disposition, flags);
  }

 private:
  // Follows the size rule of the ANSI calls. If the text and its terminator do not fit, nothing is
  // written and the size needed, terminator included, is returned. Otherwise the length without
  // the terminator is returned. With a 4-character text, capacity 4 returns 5, and capacity 5
  // copies it and returns 4.
  static DWORD Answer(const std::string& text, char* buffer, DWORD capacity) {
    // `>=` because the terminating zero needs a slot of its own.
    if (text.size() >= capacity) return static_cast<DWORD>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
  }
};

class Win32ProtectedPlacesTest : public ::testing::Test {
 protected:
  Win32ProtectedPlacesTest() {
    std::random_device seed;
    // Two random draws joined together name this fixture's key, so tests running at the same time
    // do not share values.
    key_ = std::string(kTestsKey) + "\\" + std::to_string(seed()) + std::to_string(seed());
    // The user and common keys both live under HKEY_CURRENT_USER, so the test can write the common
    // "Shell Folders" values without touching HKEY_LOCAL_MACHINE.
    keys_.userRoot = HKEY_CURRENT_USER;
    keys_.userKey = key_ + "\\User";
    keys_.commonRoot = HKEY_CURRENT_USER;
    keys_.commonKey = key_ + "\\Common";

    calls_.windows = scratch.MakeFolder("Windows");
    calls_.temp = scratch.MakeFolder("Temp") + "\\";
    calls_.environment = {
        {"ProgramFiles", scratch.MakeFolder("Program Files")},
        {"ProgramFiles(x86)", scratch.MakeFolder("Program Files (x86)")},
        {"ProgramW6432", scratch / "PF-link"},
        {"USERPROFILE", scratch.MakeFolder("Users/Ann")},
        {"ProgramData", scratch.MakeFolder("ProgramData")},
    };
    // The 64-bit Program Files reached through a junction: its real path is protected too.
    scratch.MakeFolder("PF-link");
    // Opening PF-link, which ProgramW6432 names, reaches "Program Files Real". The protected set
    // must hold that resolved folder as well, or files there could be deleted.
    calls_.redirects[scratch / "PF-link"] = scratch.MakeFolder("Program Files Real");
    // Four shell folders are named in the registry: their contents may go, but each folder itself
    // is kept.
    SetText("User", "Desktop", scratch.MakeFolder("Shell/Desktop"));
    SetText("User", "Personal", scratch.MakeFolder("Shell/Documents"));
    SetText("User", "Cache", scratch.MakeFolder("Shell/Cache"));
    SetText("Common", "Common Startup", scratch.MakeFolder("Shell/Startup"));
  }
  ~Win32ProtectedPlacesTest() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);  // only when no other test's key is left
  }

  // Stores the text with its terminating zero. RegSetKeyValueA creates the User or Common subkey
  // when it is missing. A failed ASSERT_EQ only returns from this helper.
  void SetText(const char* subkey, const char* name, const std::string& text) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, (key_ + "\\" + subkey).c_str(), name, REG_SZ,
                              text.c_str(), static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }

  ScratchFolder scratch;
  std::string key_;
  // Passed to CurrentProtectedPlaces so that the registry-named folders come from this test's key.
  ShellFolderKeys keys_;
  // The same seam feeds both the file system and CurrentProtectedPlaces, so both see one layout.
  PretendSystem calls_;
};

TEST_F(Win32ProtectedPlacesTest, SystemTreesStayAndKeptFoldersKeepOnlyThemselves) {
  // Made before the cases so that the case that spells the path in other letters names a file that
  // exists.
  scratch.MakeFile("Program Files (x86)/App/x.log");
  struct Case {
    const char* what;
    bool folder;
    std::string path;
    bool done;
  };
  // Cases run in order. Each folder's contents are removed in earlier cases, so an "emptied"
  // folder is empty when its own case runs. For example, Windows/Temp loses x.tmp and e and is
  // then refused itself, which shows that the refusal comes from protection and not from contents.
  const Case cases[] = {
      {"a file in the Windows folder", false, scratch.MakeFile("Windows/System32/drv.sys"), false},
      {"an empty folder in the Windows folder", true, scratch.MakeFolder("Windows/Logs"), false},
      {"a file in the Windows temp folder", false, scratch.MakeFile("Windows/Temp/x.tmp"), true},
      {"an empty folder in the Windows temp folder", true, scratch.MakeFolder("Windows/Temp/e"),
       true},
      {"the Windows temp folder, emptied", true, scratch / "Windows/Temp", false},
      {"a file in Program Files", false, scratch.MakeFile("Program Files/App/app.exe"), false},
      {"a file in Program Files named in another case", false,
       scratch / "PROGRAM FILES (X86)/app/X.LOG", false},
      {"an empty folder in Program Files", true, scratch.MakeFolder("Program Files/Empty"), false},
      {"a file in the real folder of a linked Program Files", false,
       scratch.MakeFile("Program Files Real/app.dll"), false},
      {"a file whose final path is in Program Files", false, scratch.MakeFile("alias/app.exe"),
       false},
      {"a file in the temporary folder", false, scratch.MakeFile("Temp/x.tmp"), true},
      {"an empty folder in the temporary folder", true, scratch.MakeFolder("Temp/sub"), true},
      {"the temporary folder, emptied", true, scratch / "Temp", false},
      {"a file in the profile", false, scratch.MakeFile("Users/Ann/notes.txt"), true},
      {"an empty folder in the profile", true, scratch.MakeFolder("Users/Ann/Old"), true},
      {"the profile folder, emptied", true, scratch / "Users/Ann", false},
      {"the folder above the profile", true, scratch / "Users", false},
      {"the desktop, emptied", true, scratch / "Shell/Desktop", false},
      {"the common startup folder, emptied", true, scratch / "Shell/Startup", false},
      {"the documents folder, emptied", true, scratch / "Shell/Documents", false},
      {"the cache folder, emptied", true, scratch / "Shell/Cache", false},
      {"a folder beside the shell folders", true, scratch.MakeFolder("Shell/Other"), true},
      {"a file in ProgramData", false, scratch.MakeFile("ProgramData/App/state.tmp"), false},
      {"an empty folder in ProgramData", true, scratch.MakeFolder("ProgramData/App/Logs"), false},
      {"ProgramData itself", true, scratch / "ProgramData", false},
  };
  // Opening the alias reaches a file in Program Files, as a short name would.
  calls_.redirects[scratch / "alias/app.exe"] = scratch / "Program Files/App/app.exe";

  // The protected places are computed once here from the seam and the keys, and every case is
  // judged against that one set.
  Win32FileSystem fs(calls_, CurrentProtectedPlaces(calls_, keys_));
  for (const Case& c : cases) {
    const bool done = (c.folder ? fs.RemoveFolder(c.path) : fs.DeleteFile(c.path)).ok();
    EXPECT_EQ(done, c.done) << c.what;
    // Checks the disk as well: a refusal must leave the entry, and a success must really remove
    // it.
    EXPECT_EQ(Exists(c.path), !c.done) << c.what;
  }
}

// The user's own folders stay where Windows puts them below the profile, though the registry
// names none of them here; a folder of the same name elsewhere may go.
TEST_F(Win32ProtectedPlacesTest, TheKnownUserFoldersBelowTheProfileAreNeverRemoved) {
  // None of these is named in the test's registry key, so only their place below USERPROFILE can
  // protect them.
  const char* const known[] = {
      "Desktop",
      "Documents",
      "Downloads",
      "Music",
      "Pictures",
      "Videos",
      "AppData",
      "AppData/Local",
      "AppData/LocalLow",
      "AppData/Roaming",
      "AppData/Roaming/Microsoft/Windows/Start Menu",
      "AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
      "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Startup",
      "AppData/Roaming/Microsoft/Windows/Templates",
  };
  Win32FileSystem fs(calls_, CurrentProtectedPlaces(calls_, keys_));
  for (const char* name : known) {
    // Each folder is created empty, and its children come only in later iterations. So every
    // refusal here comes from protection and not from contents.
    const std::string folder = scratch.MakeFolder(std::string("Users/Ann/") + name);
    EXPECT_FALSE(fs.RemoveFolder(folder)) << name;
    EXPECT_TRUE(Exists(folder)) << name;
  }
  // A folder with the same name outside the profile may be removed: protection follows the profile
  // path, not the folder name.
  const std::string elsewhere = scratch.MakeFolder("Users/Bob/Desktop");
  EXPECT_TRUE(fs.RemoveFolder(elsewhere));
  EXPECT_FALSE(Exists(elsewhere));
}

TEST_F(Win32ProtectedPlacesTest, TheFileSystemAsksTheSystemForThemInAndOutOfAPass) {
  // No protected places are handed in, so the file system asks the seam for them itself.
  Win32FileSystem fs(calls_);
  const std::string system = scratch.MakeFile("Windows/win.ini");
  const std::string temporary = scratch.MakeFile("Temp/x.tmp");
  const std::string profile = scratch.MakeFile("Users/Ann/x.txt");
  EXPECT_FALSE(fs.DeleteFile(system));
  EXPECT_TRUE(fs.DeleteFile(temporary));
  // The temporary folder itself is refused, even though its file could go and it is now empty.
  EXPECT_FALSE(fs.RemoveFolder(scratch / "Temp"));
  {
    // While the pass over the scratch folder lasts, the Windows folder is still refused, a file in
    // the profile may go, and the profile folder is kept. The pass ends at the closing brace.
    DeletionPass pass(fs, {scratch.path()});
    EXPECT_FALSE(fs.DeleteFile(system));
    EXPECT_TRUE(fs.DeleteFile(profile));
    EXPECT_FALSE(fs.RemoveFolder(scratch / "Users/Ann"));
  }
  EXPECT_TRUE(Exists(system));
  EXPECT_FALSE(Exists(temporary));
  EXPECT_FALSE(Exists(profile));

  // The places the tools refuse to empty.
  const ProtectedPlaces places = CurrentProtectedPlaces(calls_, keys_);
  // Refusing to empty is judged apart from deletion: it covers places whose emptying would take
  // protected folders with them.
  EXPECT_TRUE(places.RefusesToEmpty(scratch / "Users/Ann"));
  // The scratch folder holds the profile, so emptying it is refused.
  EXPECT_TRUE(places.RefusesToEmpty(scratch.path()));              // above the profile
  // The Windows temp folder may be emptied, though deleting the folder itself is refused.
  EXPECT_FALSE(places.RefusesToEmpty(calls_.windows + "\\Temp"));  // Quick clear's to empty
  EXPECT_TRUE(places.RefusesToEmpty(calls_.windows + "\\Logs"));
  // This folder is never created, so the refusal is judged from the path alone.
  EXPECT_TRUE(places.RefusesToEmpty(scratch / "ProgramData/Microsoft/Windows/Start Menu"));
  EXPECT_TRUE(places.RefusesToEmpty(scratch / "Program Files Real"));
  // Drive roots are refused in either letter case, with or without a backslash; so is the root of
  // a network share.
  EXPECT_TRUE(places.RefusesToEmpty("C:\\"));
  EXPECT_TRUE(places.RefusesToEmpty("d:"));  // a drive's root, though not the profile's
  EXPECT_TRUE(places.RefusesToEmpty("D:\\"));
  EXPECT_TRUE(places.RefusesToEmpty("\\\\server\\share\\"));
  // The temporary folder and a shell folder may be emptied, though removing them is refused.
  EXPECT_FALSE(places.RefusesToEmpty(calls_.temp));
  EXPECT_FALSE(places.RefusesToEmpty(scratch / "Shell/Desktop"));
}

}  // namespace
}  // namespace ostrel::platform::win32
