/*
 * Parses skin text into a SkinDefinition and turns its colours into a QPalette. ParseSkin reads
 * header lines as a small state machine over sections, collecting [Skin] fields and [Colors]
 * entries, then keeps everything after [Style] as written and substitutes @Name with colours
 * already parsed and @Folder with the given folder. Palette looks up each role in kRoles through
 * Colour, so a role is set only when the colour map holds a valid entry under that name, compared
 * without case.
 */
#include "gui/skin_file.h"

#include <QRegularExpression>
#include <QStringList>

namespace ostrel::gui {
namespace {

struct RoleName {
  const char* name;
  QPalette::ColorRole role;
};

// Palette sets only the roles listed here, each keyed by the name written in [Colors]; the skin's
// other names are left for its drawings and style sheet.
constexpr RoleName kRoles[] = {
    {"Window", QPalette::Window},
    {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},
    {"AlternateBase", QPalette::AlternateBase},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
    {"PlaceholderText", QPalette::PlaceholderText},
    {"Text", QPalette::Text},
    {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},
    {"BrightText", QPalette::BrightText},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Mid", QPalette::Mid},
    {"Dark", QPalette::Dark},
    {"Shadow", QPalette::Shadow},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
};

// Opaque colours become #rrggbb and others #aarrggbb, so alpha survives substitution: red at alpha
// 128 gives #80ff0000.
QString ColourText(const QColor& colour) {
  return colour.alpha() == 255 ? colour.name(QColor::HexRgb) : colour.name(QColor::HexArgb);
}

}  // namespace

QColor SkinDefinition::Colour(const QString& name, const QColor& fallback) const {
  // A linear scan, because QMap keys compare with case; with both "Window" and "window" present,
  // the one first in map order ("Window") wins.
  for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  }
  return fallback;
}

QPalette SkinDefinition::Palette(const QPalette& base) const {
  QPalette palette = base;
  for (const RoleName& role : kRoles) {
    // An invalid QColor as fallback marks a role the skin does not set, which is then left as in
    // `base`.
    const QColor colour = Colour(QString::fromLatin1(role.name), QColor());
    if (!colour.isValid()) continue;
    palette.setColor(QPalette::Active, role.role, colour);
    palette.setColor(QPalette::Inactive, role.role, colour);
    // Disabled controls keep the colour, faded towards the window, so they read as disabled
    // on light and dark skins alike.
    QColor faded = colour;
    if (role.role == QPalette::WindowText || role.role == QPalette::Text ||
        role.role == QPalette::ButtonText) {
      // The skin's own Window wins over the base's; black text on a white window fades to a mid
      // grey.
      const QColor window = Colour(QStringLiteral("Window"), base.color(QPalette::Window));
      faded.setRgbF((colour.redF() + window.redF()) / 2, (colour.greenF() + window.greenF()) / 2,
                    (colour.blueF() + window.blueF()) / 2);
    }
    palette.setColor(QPalette::Disabled, role.role, faded);
  }
  return palette;
}

bool ParseSkin(const QString& text, const QString& folder, SkinDefinition& skin) {
  // Reset first, so nothing from an earlier skin remains, even when false is returned.
  skin = SkinDefinition();
  enum class Section { kNone, kSkin, kColours, kOther } section = Section::kNone;
  bool anySection = false;
  QStringList styleLines;
  bool inStyle = false;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    // Drops the carriage return of CRLF files.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // After [Style] every line is kept as is, blank, commented or bracketed alike; no later header
    // is recognised.
    if (inStyle) {
      styleLines << line;
      continue;
    }
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
        trimmed.startsWith(QLatin1Char('#'))) {
      continue;
    }
    // Unknown section names still count for anySection, but their key lines are skipped through
    // kOther.
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
      anySection = true;
      if (name.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0) {
        inStyle = true;
      } else if (name.compare(QLatin1String("Skin"), Qt::CaseInsensitive) == 0) {
        section = Section::kSkin;
      } else if (name.compare(QLatin1String("Colors"), Qt::CaseInsensitive) == 0 ||
                 name.compare(QLatin1String("Colours"), Qt::CaseInsensitive) == 0) {
        section = Section::kColours;
      } else {
        section = Section::kOther;
      }
      continue;
    }
    // -1 (no '=') and 0 (empty key) both skip the line.
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    const QString key = trimmed.left(equals).trimmed();
    const QString value = trimmed.mid(equals + 1).trimmed();
    // Keys before any section, or unknown keys, are ignored; a repeated key keeps its last value.
    if (section == Section::kSkin) {
      if (key.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0) skin.title = value;
      if (key.compare(QLatin1String("Author"), Qt::CaseInsensitive) == 0) skin.author = value;
      if (key.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0) {
        skin.description = value;
      }
    } else if (section == Section::kColours) {
      // Values Qt cannot read are dropped; a repeated name replaces the earlier colour.
      const QColor colour = QColor::fromString(value);
      if (colour.isValid()) skin.colours.insert(key, colour);
    }
  }
  if (!anySection) return false;

  // Longer names first would not be enough ("@Window" inside "@WindowText"), so the style sheet
  // is scanned for whole names.
  static const QRegularExpression kReference(QStringLiteral("@([A-Za-z][A-Za-z0-9]*)"));
  const QString style = styleLines.join(QLatin1Char('\n'));
  QString result;
  qsizetype done = 0;
  // Copies the text between matches into `result`; `done` marks the end of the last replaced
  // reference.
  for (auto it = kReference.globalMatch(style); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString name = match.captured(1);
    QString replacement;
    // "Folder" is checked first, so a colour of that name can never be referenced.
    if (name.compare(QLatin1String("Folder"), Qt::CaseInsensitive) == 0) {
      replacement = folder;
    } else {
      const QColor colour = skin.Colour(name, QColor());
      // Because `done` does not move, the unresolved reference is copied with the next stretch of
      // text.
      if (!colour.isValid()) continue;  // left as written: Qt reports it, the skin author sees it
      replacement = ColourText(colour);
    }
    result += style.mid(done, match.capturedStart() - done);
    result += replacement;
    done = match.capturedEnd();
  }
  // The tail after the last match, or the whole style when nothing matched.
  result += style.mid(done);
  skin.styleSheet = result;
  return true;
}

}  // namespace ostrel::gui
