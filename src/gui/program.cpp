/*
 * Wires the program together. Program owns the native services, the skin manager, and the main
 * window's logic and view, and it opens every secondary window modally in answer to the view's
 * signals. RunProgram sets up the application, finds the program folders, builds a Program and
 * enters the event loop only when Start succeeds. Start creates the logic before the view, and it
 * may open the language chooser or a tool before the main window is shown. Every modal run goes
 * through RunModal. Every language run goes through ApplyLanguageFor, which keeps the main
 * window's texts and language button current.
 */
#include "gui/program.h"

#include <QApplication>
#include <QMessageBox>
#include <QUrl>

#include "app/language_locale.h"
#include "app/program_facts.h"
#include "gui/about_window.h"
#include "gui/language_window.h"
#include "gui/main_window_view.h"
#include "gui/message_window.h"
#include "gui/ostrel_dialog.h"
#include "gui/qt_shell.h"
#include "gui/resources.h"
#include "gui/screen_placement.h"
#include "gui/settings_window.h"
#include "lang/about_texts.h"
#include "lang/catalogue.h"
#include "ostrel/program_info.h"

namespace ostrel::gui {
namespace {

// The native services with the desktop's shell in place of the plain one.
platform::Services CreateServices() {
  platform::Services services = platform::CreateNativeServices();
  // The constructor casts services.shell back to QtShell, which holds because the shell is set
  // here.
  services.shell = std::make_unique<QtShell>();
  return services;
}

}  // namespace

// shell_ relies on CreateServices having put a QtShell into services_.shell.
Program::Program(QApplication& app, ProgramSetup setup)
    : app_(app),
      folders_(std::move(setup.folders)),
      runModal_(std::move(setup.runModal)),
      services_(CreateServices()),
      shell_(static_cast<QtShell*>(services_.shell.get())),
      userStore_(platform::CreateNativeUserStore(*services_.fileSystem)),
      skins_(app),
      skinBinding_(skins_),
      detailLevel_(skinBinding_) {
  shell_->SetUseFileManager(setup.useFileManager);
  // The setup's special folders and drives replace the native ones only when it provides them.
  if (setup.specialFolders) services_.specialFolders = std::move(setup.specialFolders);
  if (setup.drives) services_.drives = std::move(setup.drives);
  app::MainWindowContext context{
      *services_.fileSystem,     skinBinding_, detailLevel_, language_, folders_,
      std::move(setup.arguments)};
  mainLogic_ = std::make_unique<app::MainWindow>(std::move(context));
  shortcuts_ = platform::CreateNativeShortcutTargets(*services_.fileSystem);
}

Program::~Program() {
  // The windows go before the services and the skin manager they use.
  messageView_.reset();
  mainView_.reset();
}

bool Program::Start() {
  // Create runs before the view exists. Its result says whether the language must be chosen first,
  // and UseQtTranslations then follows language_ as it stands.
  const bool chooseLanguage = mainLogic_->Create();
  UseQtTranslations();
  mainView_ = std::make_unique<MainWindowView>(*mainLogic_, skins_);
  mainView_->RefreshStatusBar();
  shell_->SetOwnerWindow(mainView_.get());
  connect(mainView_.get(), &MainWindowView::ToolRequested, this, &Program::OpenTool);
  connect(mainView_.get(), &MainWindowView::SettingsRequested, this, &Program::OpenSettings);
  connect(mainView_.get(), &MainWindowView::AboutRequested, this, &Program::OpenAbout);
  connect(mainView_.get(), &MainWindowView::LanguageRequested, this, &Program::OpenLanguageChooser);
  connect(mainView_.get(), &MainWindowView::HelpRequested, this, &Program::OpenHelp);
  connect(mainView_.get(), &MainWindowView::WebRequested, this, &Program::OpenWebPage);
  // The close query asks the logic to close and shows any error it returns over the main window;
  // the window closes afterwards either way.
  mainView_->SetCloseQuery([this] {
    if (const std::optional<std::string> error = mainLogic_->Close()) {
      ShowError(mainView_.get(), *error);
    }
  });
  if (chooseLanguage) {
    OpenLanguageChooser();  // before the main window is shown
  } else {
    mainView_->ApplyTexts();
  }

  messageView_ = std::make_unique<MessageWindow>(&skins_);

  // The main window's show step: a switch opens its tool before the window is on screen.
  if (const std::optional<settings::ToolWindow> tool = mainLogic_->ToolToOpenAtShow()) {
    OpenTool(*tool);
    // A tool that ends the program sets ended_, so Start returns false and RunProgram returns 0
    // without showing the main window or entering the event loop.
    if (ended_) return false;
  }
  CentreOnScreen(*mainView_, nullptr);
  mainView_->show();
  return true;
}

int Program::RunModal(QDialog& window) {
  // A modal runner from the setup replaces QDialog::exec for every window the program opens.
  if (runModal_) return runModal_(window);
  return window.exec();
}

QWidget* Program::SecondaryParent() const {
  // While the main window is hidden, as it is before Start shows it, windows get no owner.
  return mainView_ && mainView_->isVisible() ? mainView_.get() : nullptr;
}

void Program::ShowError(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ostrel Disk Cleaner"),
                  QString::fromStdString(message), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ErrorBox"));
  RunModal(box);
}

std::vector<lang::TextAssignment> Program::ApplyLanguageFor(std::string_view windowKey) {
  lang::LanguageRun run = mainLogic_->ApplyLanguageFor(windowKey);
  if (mainView_) {
    // Only a run for the main window's own key refreshes its texts, while the language button's
    // caption is refreshed after every run.
    if (windowKey == lang::kMainWindowKey) mainView_->ApplyTexts();
    mainView_->RefreshLanguageButton();
  }
  return std::move(run.texts);
}

void Program::UseQtTranslations() {
  // Qt's own translations follow the locale of the current language.
  qtTranslations_.Use(app::LanguageLocale(language_.currentLang));
}

// The tool context is built for this opening only. Its language callback runs ApplyLanguageFor for
// the requested key and adds the language button's caption from language_.
void Program::OpenTool(settings::ToolWindow tool) {
  // What the tool's logic works with, for this opening.
  tools::ToolContext tools{*services_.fileSystem,
                           *services_.shell,
                           *services_.specialFolders,
                           *services_.drives,
                           dispatcher_,
                           *userStore_,
                           language_,
                           folders_.ConfigIni(),
                           folders_.IgnoreIni(),
                           [this](std::string_view key) {
                             lang::LanguageRun run;
                             run.texts = ApplyLanguageFor(key);
                             run.languageButton = language_.languageButton;
                             return run;
                           },
                           mainLogic_->ToolEndsProgram(tool)};
  std::unique_ptr<QDialog> window =
      CreateToolWindow(tool, tools, *shortcuts_, &skins_, SecondaryParent());
  RunModal(*window);
  // The tool window is destroyed before the program may be told to exit.
  window.reset();
  if (mainLogic_->ToolEndsProgram(tool)) {
    // The program was this tool: it ends with it, without the main window's closing step.
    ended_ = true;
    QCoreApplication::exit(0);
  }
}

void Program::OpenSettings() {
  // The settings logic and its services live only while the window runs. The callbacks give it
  // modal runs, language runs for the configuration window's key, two shared texts read at the
  // moment they are asked for, and error boxes over a given owner.
  app::SettingsWindowLogic logic(*services_.fileSystem, *services_.specialFolders, folders_,
                                 skinBinding_, detailLevel_);
  SettingsWindowServices services;
  services.runModal = [this](QDialog& dialog) { return RunModal(dialog); };
  services.applyLanguage = [this] { return ApplyLanguageFor(lang::kConfigWindowKey); };
  services.editIgnoreNote = [this] { return language_.shared[lang::SharedText::kEditIgnoreNote]; };
  services.nothingToClear = [this] { return language_.shared[lang::SharedText::kNothingToClear]; };
  services.showError = [this](QWidget* owner, const std::string& message) {
    ShowError(owner, message);
  };
  SettingsWindow window(logic, std::move(services), &skins_, SecondaryParent());
  RunModal(window);
}

void Program::OpenAbout() {
  // The about texts are built from language_ when the window opens, and the window's language
  // callback reruns the language for the about window's key.
  const lang::AboutTexts texts =
      lang::BuildAboutTexts(*services_.fileSystem, language_, lang::ProgramAboutFacts());
  AboutWindow window(
      texts,
      [this](const QString& address) { services_.shell->OpenAddress(address.toStdString()); },
      [this] { return ApplyLanguageFor(lang::kAboutWindowKey); }, &skins_, SecondaryParent());
  RunModal(window);
}

void Program::OpenLanguageChooser() {
  const lang::LanguageChooser chooser = mainLogic_->OpenLanguageChooser();
  LanguageWindow* shown = nullptr;
  // The accept callback stores the choice through AcceptLanguage and then always refreshes Qt's
  // translations and the main window's texts. On an error it shows the message over the chooser
  // and returns false, which keeps the chooser open.
  LanguageWindow window(
      chooser,
      [this, &chooser, &shown](int row) {
        const std::optional<std::string> error = mainLogic_->AcceptLanguage(chooser, row);
        UseQtTranslations();
        mainView_->ApplyTexts();
        if (error) {
          ShowError(shown, *error);
          return false;
        }
        return true;
      },
      &skins_, SecondaryParent());
  // shown is set once the window exists and before RunModal shows it, so the callback's error box
  // has the chooser as its owner.
  shown = &window;
  RunModal(window);
}

void Program::OpenHelp() {
  // The help file's path is turned into a file URL before it is handed to the shell.
  services_.shell->OpenAddress(
      QUrl::fromLocalFile(QString::fromStdString(mainLogic_->HelpFile())).toString().toStdString());
}

void Program::OpenWebPage(app::WebMenuEntry entry) {
  services_.shell->OpenAddress(mainLogic_->WebAddress(entry));
}

void SetUpApplication(QApplication&) {
  QApplication::setApplicationName(
      QString::fromUtf8(app::kApplicationTitle.data(), app::kApplicationTitle.size()));
  // The desktop entry is named by the id, so that the desktop ties the windows to it.
  QApplication::setDesktopFileName(QString::fromLatin1(info::kAppId));
  QApplication::setWindowIcon(ProgramIcon());
  // The design font becomes the application font, so a window that sets no font of its own uses it
  // too.
  QApplication::setFont(DesignFont());
}

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication(app);
  ProgramSetup setup;
  {
    // These services serve only to find the program folders. They are destroyed at the end of the
    // block, before Program creates its own.
    auto services = platform::CreateNativeServices();
    setup.folders = settings::NativeProgramFolders(*services.fileSystem);
  }
  // argv[0] is left out, so the arguments start with the first one the user gave.
  for (int i = 1; i < argc; ++i) setup.arguments.emplace_back(argv[i]);
  Program program(app, std::move(setup));
  if (!program.Start()) return 0;
  return app.exec();
}

}  // namespace ostrel::gui
