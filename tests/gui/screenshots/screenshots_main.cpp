// Takes pictures of every window of the program, for people to look at (scripts/screenshots
// runs it under Xvfb for each skin, detail level and language). Not a test: it checks nothing.
//
//   ostrel_gui_screenshots --out DIR --data REPO --skin NAME --level N --lang NAME
//
// An empty --lang starts as at the first start (the chooser before the main window).
#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include "gui/main_window_view.h"
#include "gui/message_window.h"
#include "gui/program.h"
#include "settings/tool_window.h"

namespace {

QString outFolder;
QString prefix;
bool fullScreenTool = false;  // the next window is taken with the whole screen around it

void Settle(int milliseconds = 350) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

void Grab(QWidget* widget, const QString& name) {
  Settle();
  const QString path = QDir(outFolder).filePath(prefix + QLatin1Char('-') + name + ".png");
  widget->grab().save(path);
  qInfo("%s", qPrintable(path));
}

int Shoot(QDialog& window) {
  window.show();
  const QString name = window.objectName();
  if (fullScreenTool) {
    Settle();
    const QString path = QDir(outFolder).filePath(prefix + QLatin1Char('-') + name + "-screen.png");
    window.screen()->grabWindow(0).save(path);
    qInfo("%s", qPrintable(path));
    window.done(QDialog::Rejected);
    Settle(250);
    return QDialog::Rejected;
  }
  if (auto* pages = window.findChild<QTabWidget*>()) {
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      Grab(&window, name + "-tab" + QString::number(i));
    }
  } else {
    Grab(&window, name);
  }
  window.done(QDialog::Rejected);
  Settle(250);
  window.hide();
  return QDialog::Rejected;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ostrel::gui::SetUpApplication(app);
  QCommandLineParser parser;
  parser.addOptions({{"out", "folder for the pictures", "dir"},
                     {"data", "the source folder (Langs, Skins, Help)", "dir"},
                     {"skin", "skin name", "name", "default"},
                     {"level", "detail level", "n", "1"},
                     {"lang", "language", "name", "English"}});
  parser.process(app);
  outFolder = parser.value("out");
  QDir().mkpath(outFolder);
  const QString lang = parser.value("lang");
  prefix = QStringLiteral("%1-L%2-%3")
               .arg(parser.value("skin"), parser.value("level"),
                    lang.isEmpty() ? QStringLiteral("first") : lang);

  QTemporaryDir settings;
  QFile config(QDir(settings.path()).filePath("Config.ini"));
  config.open(QIODevice::WriteOnly);
  config.write(QStringLiteral("[Skin]\nName=%1\nLevelDetail=%2\n[Main]\nLang=%3\n")
                   .arg(parser.value("skin"), parser.value("level"), lang)
                   .toUtf8());
  config.close();

  ostrel::gui::ProgramSetup setup;
  setup.folders.appDir = parser.value("data").toStdString();
  setup.folders.dataDir = setup.folders.appDir;
  setup.folders.settingsDir = settings.path().toStdString();
  setup.useFileManager = false;
  setup.runModal = Shoot;
  ostrel::gui::Program program(app, std::move(setup));
  program.Start();

  QWidget* main = program.MainView();
  Grab(main, "Form_Main");
  for (const char* button : {"sBitBtn_QuickClear", "sBitBtn_EL"}) {
    QWidget* target = main->findChild<QWidget*>(button);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(target, &enter);
    Grab(main, QStringLiteral("Form_Main-hover-") + button);
  }
  // A banner button under the pointer, and one reached with Tab.
  if (QWidget* config = main->findChild<QWidget*>("sSpeedButton_Config")) {
    QCursor::setPos(config->mapToGlobal(config->rect().center()));
    Grab(main, "Form_Main-hover-sSpeedButton_Config");
    QCursor::setPos(main->mapToGlobal(QPoint(300, 200)));
  }
  if (QWidget* help = main->findChild<QWidget*>("sSpeedButton_Help")) {
    main->activateWindow();
    Settle(150);
    help->setFocus(Qt::TabFocusReason);
    Grab(main, "Form_Main-focus-sSpeedButton_Help");
    help->clearFocus();
  }
  QMenu* menu = program.MainView()->InternetMenu();
  menu->popup(main->mapToGlobal(QPoint(380, 114)));
  Grab(menu, "PopupMenu_Inet");
  menu->hide();

  program.OpenSettings();
  program.OpenAbout();
  program.OpenLanguageChooser();
  for (const ostrel::settings::ToolWindow tool : ostrel::settings::kToolWindows) {
    program.OpenTool(tool);
  }
  // A tool opened while the main window sits at the screen's left edge is still wholly on the
  // screen: a picture of the whole screen shows both.
  main->move(main->screen()->availableGeometry().topLeft());
  Settle(300);
  fullScreenTool = true;
  program.OpenTool(ostrel::settings::ToolWindow::kFullClear);
  fullScreenTool = false;
  program.MessageView()->show();
  Grab(program.MessageView(), "Form_Message");
  program.MessageView()->hide();
  main->close();
  Settle(300);
  return 0;
}
