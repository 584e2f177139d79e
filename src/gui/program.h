// The desktop program: the services, the skin manager, the main window's logic and view, the
// hidden message window, and the openers of every other window. The entry creates one Program
// for the run; tests create their own over scratch folders.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "app/detail_level.h"
#include "app/main_window.h"
#include "gui/qt_dispatcher.h"
#include "gui/qt_translations.h"
#ifdef _WIN32
#include "platform/win32/message_window_dispatcher.h"
#endif
#include "gui/skin_binding.h"
#include "gui/skin_manager.h"
#include "gui/tool_windows.h"
#include "lang/apply_language.h"
#include "platform/services.h"
#include "platform/user_store.h"
#include "settings/program_folders.h"

class QApplication;
class QDialog;

namespace ostrel::gui {

class MainWindowView;
class MessageWindow;
class QtShell;

// Shows a window modally and returns its result. The program runs the window's own loop
// (QDialog::exec); tests drive the window themselves.
using ModalRunner = std::function<int(QDialog&)>;

struct ProgramSetup {
  settings::ProgramFolders folders;
  app::Arguments arguments;
  ModalRunner runModal;        // empty: QDialog::exec
  bool useFileManager = true;  // ask the desktop's file manager for property sheets
  // Stand-ins for the machine's special folders and drives (tests give folders of their own);
  // null: the machine's.
  std::unique_ptr<platform::SpecialFolders> specialFolders;
  std::unique_ptr<platform::Drives> drives;
};

class Program : public QObject {
  Q_OBJECT

 public:
  Program(QApplication& app, ProgramSetup setup);
  ~Program() override;

  // The program entry after the application is set up: the main window is created (the
  // language chooser first, at the first start), then the message window; then the main
  // window's show step opens the tool of a command-line switch. Returns false when the program
  // has ended already (that tool closed), else shows the main window and returns true.
  bool Start();

  // The openers of the main window's buttons; each window is created, shown modally and
  // released when it closes.
  void OpenTool(settings::ToolWindow tool);
  void OpenSettings();
  void OpenAbout();
  void OpenLanguageChooser();
  void OpenHelp();
  void OpenWebPage(app::WebMenuEntry entry);

  // Whether a tool opened by its switch has ended the program.
  bool Ended() const { return ended_; }

  SkinManager& Skins() { return skins_; }
  app::DetailLevel& DetailLevel() { return detailLevel_; }
  app::MainWindow& MainLogic() { return *mainLogic_; }
  MainWindowView* MainView() { return mainView_.get(); }
  MessageWindow* MessageView() { return messageView_.get(); }
  const lang::LanguageState& Language() const { return language_; }
  platform::Services& Services() { return services_; }
  const settings::ProgramFolders& Folders() const { return folders_; }

 private:
  int RunModal(QDialog& window);
  // The parent of a secondary window: the main window once it is on screen.
  QWidget* SecondaryParent() const;
  // An application's error box (as the VCL shows an exception) over `parent`.
  void ShowError(QWidget* parent, const std::string& message);
  std::vector<lang::TextAssignment> ApplyLanguageFor(std::string_view windowKey);
  // Qt's own texts follow the current language.
  void UseQtTranslations();

  QApplication& app_;
  settings::ProgramFolders folders_;
  ModalRunner runModal_;
  platform::Services services_;
  QtShell* shell_;  // owned by services_
#ifdef _WIN32
  // The end of a threaded search reaches the window thread as message 1025 of a hidden message
  // window; Qt's event loop dispatches it with every other message of the thread.
  platform::win32::MessageWindowDispatcher dispatcher_;
#else
  QtDispatcher dispatcher_;
#endif
  std::unique_ptr<platform::UserStore> userStore_;
  SkinManager skins_;
  SkinBinding skinBinding_;
  app::DetailLevel detailLevel_;
  lang::LanguageState language_;
  QtTranslations qtTranslations_;
  std::unique_ptr<app::MainWindow> mainLogic_;
  std::unique_ptr<MainWindowView> mainView_;
  std::unique_ptr<MessageWindow> messageView_;
  std::unique_ptr<platform::ShortcutTargets> shortcuts_;
  bool ended_ = false;
};

// The application-wide settings of the program: its name, icon and design font.
void SetUpApplication(QApplication& app);

// The program entry: returns the exit status.
int RunProgram(int argc, char** argv);

}  // namespace ostrel::gui
