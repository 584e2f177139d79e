/*
 * Checks how ProtectedPlaces sorts paths against four lists: system trees, exceptions inside them,
 * kept folders, and homes. Fixed lists test matching on whole path parts, trailing separators and
 * the ancestors of homes, and a last test checks the real places built for the current user. Every
 * path is built through P so the same cases run on both platforms.
 */
#include "platform/protected_places.h"

#include <gtest/gtest.h>

#include <string>

#include "support/native_path.h"

namespace ostrel::platform {
namespace {

using test::NativePath;

#ifdef _WIN32
// On Windows every case path gets a drive, so "/usr" becomes "C:" followed by the native form of
// "/usr".
const std::string kRoot = "C:";
#else
const std::string kRoot;
#endif

// Prefixes kRoot to the NativePath form of a slash-separated path.
std::string P(const std::string& path) {
  return kRoot + NativePath(path);
}

// The arguments are, in order: system trees, the exception inside them, kept folders, and the two
// homes.
ProtectedPlaces Places() {
  return ProtectedPlaces({P("/usr"), P("/var"), P("/lib")}, {P("/var/tmp")},
                         {P("/home/ann/Desktop"), P("/tmp")}, {P("/home/ann"), P("/data/ann")});
}

// Matching is by whole path parts: "/var/tmpx/y" stays inside "/var", "/usrx/y" is outside "/usr",
// and "/" holds no tree. Files are kept exactly where InSystemTree is true.
TEST(ProtectedPlacesTest, SystemTreesKeepEverythingInsideThemButTheirExceptions) {
  const ProtectedPlaces places = Places();
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"/usr", true},
      {"/usr/", true},
      {"/usr/lib/x.so", true},
      {"/var/log/dpkg.log", true},
      {"/var", true},
      {"/var/tmp", false},
      {"/var/tmp/x.tmp", false},
      {"/var/tmpx/y", true},
      {"/usrx/y", false},
      {"/lib64/x", false},
      {"/home/ann/x", false},
      {"/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places.InSystemTree(P(c.path)), c.inside) << c.path;
    EXPECT_EQ(places.KeepsFile(P(c.path)), c.inside) << c.path;
  }
}

// "/" and "/home" are kept only because they lie above a home. "/usr/share/empty" is kept as part
// of a system tree, while "/var/tmp/empty" falls under the exception.
TEST(ProtectedPlacesTest, KeptFoldersTheHomesAndTheFoldersAboveThemAreNeverRemoved) {
  const ProtectedPlaces places = Places();
  struct Case {
    const char* folder;
    bool kept;
  } cases[] = {
      {"/", true},
      {"/home", true},
      {"/home/ann", true},
      {"/home/ann/", true},
      {"/data", true},
      {"/data/ann", true},
      {"/tmp", true},
      {"/home/ann/Desktop", true},
      {"/home/ann/Desktop/old", false},
      {"/home/ann/old", false},
      {"/home/bob", false},
      {"/usr/share/empty", true},
      {"/var/tmp/empty", false},
  };
  for (const Case& c : cases) EXPECT_EQ(places.KeepsFolder(P(c.folder)), c.kept) << c.folder;
}

// Kept folders such as "/tmp" and Desktop may still be emptied. Only the root, the homes, their
// ancestors and the system trees outside the exception are refused.
TEST(ProtectedPlacesTest, ToolsNeverEmptyTheRootTheHomeItsAncestorsOrASystemTree) {
  const ProtectedPlaces places = Places();
  struct Case {
    const char* folder;
    bool refused;
  } cases[] = {
      {"/", true},
      {"/home", true},
      {"/home/ann", true},
      {"/data/ann/", true},
      {"/usr/share/applications", true},
      {"/var/cache", true},
      {"/var/tmp", false},
      {"/tmp", false},
      {"/home/ann/.cache", false},
      {"/home/ann/Desktop", false},
  };
  for (const Case& c : cases) EXPECT_EQ(places.RefusesToEmpty(P(c.folder)), c.refused) << c.folder;
}

#ifdef _WIN32
TEST(ProtectedPlacesTest, WindowsPathsCompareWithoutRegardToCaseOrSeparator) {
  const ProtectedPlaces places({"C:\\Windows"}, {}, {}, {"C:\\Users\\Ann"});
  EXPECT_TRUE(places.InSystemTree("c:/WINDOWS/system32"));
  EXPECT_TRUE(places.KeepsFolder("c:\\users"));
  EXPECT_TRUE(places.RefusesToEmpty("C:\\"));
}
#endif

// Uses the real environment, so HOME must be set. The home is refused, its Desktop is kept and a
// folder below Desktop is not.
TEST(ProtectedPlacesTest, TheCurrentUsersHomeAndSystemTreesAreProtected) {
  const ProtectedPlaces places = CurrentProtectedPlaces();
#ifdef _WIN32
  EXPECT_TRUE(places.RefusesToEmpty("C:\\"));
#else
  EXPECT_TRUE(places.InSystemTree("/usr/bin/ls"));
  EXPECT_TRUE(places.InSystemTree("/etc/passwd"));
  EXPECT_FALSE(places.InSystemTree("/var/tmp/x"));
  EXPECT_TRUE(places.RefusesToEmpty("/"));
  const char* home = ::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(places.RefusesToEmpty(home));
  EXPECT_TRUE(places.KeepsFolder(std::string(home) + "/Desktop"));
  EXPECT_FALSE(places.KeepsFolder(std::string(home) + "/Desktop/old"));
#endif
}

}  // namespace
}  // namespace ostrel::platform
