/*
 * Tests QtShell on scratch files under the offscreen test support. Its file type names must equal
 * the native shell's, come back for a FIFO without blocking, and match when asked from a worker.
 * Without a file manager, ShowProperties opens the program's own non-modal properties window as a
 * child of the owner window, one per file. OpenAddress passes addresses from any thread to the
 * desktop handler that the support records.
 */
#include "gui/qt_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <thread>

#include "gui_test_support.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::gui {
namespace {

using ::ostrel::test::ScratchFolder;

// The window shows the type names the command line shows: one source for both front ends.
TEST(QtShellTest, TypeNamesAreTheCommandLinesOwn) {
  ScratchFolder scratch;
  const std::string text = scratch.MakeFile("notes.txt", "hello");
  const std::string folder = scratch.MakeFolder("folder");
  const std::string script = scratch.MakeFile("run", "#!/bin/sh\necho hi\n");
  // A file of 64 NUL bytes and a shebang script join the text file and the folder in the
  // comparison with the native shell.
  const std::string blob = scratch.MakeFile("blob", std::string(64, '\0'));
  QtShell shell;
  const std::unique_ptr<platform::Shell> plain = platform::CreateNativeShell();
  EXPECT_FALSE(shell.FileTypeName(text).empty());
  EXPECT_NE(shell.FileTypeName(text), shell.FileTypeName(folder));
  for (const std::string& path : {text, folder, script, blob}) {
    EXPECT_EQ(shell.FileTypeName(path), plain->FileTypeName(path)) << path;
  }
  EXPECT_LE(shell.FileTypeName(text).size(), 80u * 4);
}

TEST(QtShellTest, AFifoIsNamedWithoutBeingOpened) {
  ScratchFolder scratch;
  const std::string fifo = scratch / "pipe";
  // mkfifo returns 0 once the named pipe exists; otherwise the assertion stops the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  QtShell shell;
  // Opening a FIFO for reading would block this test for ever.
  (void)shell.FileTypeName(fifo);
  // Reaching this line is the whole check; a hang would show as a test that never finishes.
  SUCCEED();
}

TEST(QtShellTest, TypeNamesMayBeAskedFromWorkers) {
  ScratchFolder scratch;
  const std::string text = scratch.MakeFile("a.txt", "x");
  QtShell shell;
  const std::string expected = shell.FileTypeName(text);
  std::string fromWorker;
  // The worker writes fromWorker, and join() finishes before it is read, so the comparison sees
  // the worker's result.
  std::thread worker([&] { fromWorker = shell.FileTypeName(text); });
  worker.join();
  EXPECT_EQ(fromWorker, expected);
}

TEST(QtShellTest, WithoutAFileManagerTheProgramsOwnPropertiesWindowOpens) {
  ScratchFolder scratch;
  const std::string file = scratch.MakeFile("report.log", "12345");
  QtShell shell;
  shell.ShowProperties(file);
  ASSERT_TRUE(gui::test::WaitUntil(
      [] { return gui::test::VisibleWindow(QStringLiteral("Form_Properties")) != nullptr; }));
  QWidget* window = gui::test::VisibleWindow(QStringLiteral("Form_Properties"));
  // The title is the file's base name, and the five-byte content should appear as "5 bytes" in one
  // of the labels.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("report.log"));
  bool showsSize = false;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().contains(QStringLiteral("5 bytes"))) showsSize = true;
  }
  EXPECT_TRUE(showsSize);
  window->close();
  gui::test::ProcessEvents();
}

// The properties window belongs to the window that asked: on top of it, not modal (the tool
// stays usable and can be closed), one per file; a second request raises the open one.
TEST(QtShellTest, OwnPropertiesWindowBelongsToTheAskingWindowOnePerFile) {
  ScratchFolder scratch;
  const std::string file = scratch.MakeFile("a.log", "1");
  const std::string other = scratch.MakeFile("b.log", "22");
  // Held as a raw pointer because the test deletes it at the end, and the properties dialogs,
  // being its children, go with it.
  auto* tool = new QWidget;
  tool->setObjectName(QStringLiteral("Form_Tool"));
  tool->show();
  QtShell shell;
  shell.SetUseFileManager(false);
  shell.SetOwnerWindow(tool);  // no window is active offscreen: the owner asks
  shell.ShowProperties(file);
  shell.ShowProperties(file);
  gui::test::ProcessEvents();
  QList<QDialog*> windows = tool->findChildren<QDialog*>(QStringLiteral("Form_Properties"));
  ASSERT_EQ(windows.size(), 1);
  EXPECT_TRUE(windows[0]->isVisible());
  EXPECT_FALSE(windows[0]->isModal());
  EXPECT_EQ(windows[0]->windowModality(), Qt::NonModal);
  EXPECT_TRUE(windows[0]->isWindow());

  shell.ShowProperties(other);
  gui::test::ProcessEvents();
  EXPECT_EQ(tool->findChildren<QDialog*>(QStringLiteral("Form_Properties")).size(), 2);

  // Closed, it goes; asked again, it comes back.
  windows[0]->close();
  gui::test::ProcessEvents();
  // The closed dialog stays a child until its deferred deletion runs; flushing DeferredDelete
  // events now lets the count fall to 1.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(tool->findChildren<QDialog*>(QStringLiteral("Form_Properties")).size(), 1);
  shell.ShowProperties(file);
  gui::test::ProcessEvents();
  EXPECT_EQ(tool->findChildren<QDialog*>(QStringLiteral("Form_Properties")).size(), 2);

  // The tool closes with its properties windows open, and they go with it.
  delete tool;
  gui::test::ProcessEvents();
  EXPECT_EQ(gui::test::VisibleWindow(QStringLiteral("Form_Properties")), nullptr);
}

TEST(QtShellTest, AddressesGoToTheDesktopHandlerFromAnyThread) {
  gui::test::ClearOpenedAddresses();
  QtShell shell;
  shell.OpenAddress("https://example.org/page");
  shell.OpenAddress("mailto:someone@example.org?Subject=Ostrel Disk Cleaner 1.0");
  std::thread worker([&] { shell.OpenAddress("https://example.org/from-worker"); });
  worker.join();
  shell.OpenAddress("/usr/share/doc/index.html");
  // The expected order puts the worker's address last, although it was made before the plain path:
  // the worker's call reaches the handler after every main-thread call.
  ASSERT_TRUE(gui::test::WaitUntil([] { return gui::test::Addresses().urls.size() == 4; }));
  const QStringList& urls = gui::test::Addresses().urls;
  EXPECT_EQ(urls[0], QStringLiteral("https://example.org/page"));
  EXPECT_TRUE(urls[1].startsWith(QStringLiteral("mailto:someone@example.org?Subject=Ostrel")));
  EXPECT_TRUE(urls[1].endsWith(QStringLiteral("1.0")));
  // A bare absolute path reaches the handler as a file URL.
  EXPECT_EQ(urls[2], QStringLiteral("file:///usr/share/doc/index.html"));
  EXPECT_EQ(urls[3], QStringLiteral("https://example.org/from-worker"));
}

}  // namespace
}  // namespace ostrel::gui
