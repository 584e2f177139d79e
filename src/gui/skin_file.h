// The skin file format (Skins/README tells it to skin authors). A skin is UTF-8 text: a header
// of INI-style sections, then a Qt style sheet.
//
//   [Skin]        Title, Author, Description: names shown to people, all optional
//   [Colors]      Name=#rrggbb (or #aarrggbb, or any colour name Qt knows); names that are
//                 palette roles (Window, WindowText, Base, Text, Button, ButtonText, Highlight,
//                 HighlightedText, Link, ...) colour the palette, the program's own names
//                 (Glow, BannerTop, BannerBottom, BannerText, HelpText) colour its drawings
//   [Style]       everything after this line, to the end, is the style sheet; "@Name" stands
//                 for the colour Name and "@Folder" for the skin's folder (for url(...))
//
// Lines beginning with ";" or "#" in the header are comments.
#pragma once

#include <QColor>
#include <QMap>
#include <QPalette>
#include <QString>

namespace ostrel::gui {

struct SkinDefinition {
  QString title;
  QString author;
  QString description;
  QMap<QString, QColor> colours;  // by name as written in [Colors], compared without case
  QString styleSheet;             // with @Name and @Folder already replaced

  // A colour by name (without regard to case), or `fallback` when the skin has none.
  QColor Colour(const QString& name, const QColor& fallback) const;
  // `base` with every palette role that the skin colours replaced, in every colour group.
  QPalette Palette(const QPalette& base) const;
};

// Parses the text of a skin file. `folder` is what "@Folder" stands for. Returns false for a
// text that is not a skin (no [Skin], [Colors] or [Style] section at all).
bool ParseSkin(const QString& text, const QString& folder, SkinDefinition& skin);

}  // namespace ostrel::gui
