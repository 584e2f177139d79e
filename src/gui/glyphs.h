// The pictures on the program's buttons, drawn with QPainter so that they are sharp at every
// size and screen scale.
#pragma once

#include <QColor>
#include <QIcon>

namespace ostrel::gui {

enum class Glyph {
  kQuickClear,        // a broom with a sparkle
  kFullClear,         // a hard disk
  kInvalidShortcuts,  // a shortcut arrow, crossed out
  kEmptyFolders,      // an empty folder under a magnifying glass
  kSettings,          // a gear
  kAbout,             // an "i" in a circle
  kHelp,              // a "?" in a circle
  kInternet,          // a globe
};

// The glyph at `size` pixels (square). Glyphs that are drawn as outlines (settings, about, help,
// internet) take `ink` as their colour; the tool glyphs carry their own colours.
QIcon GlyphIcon(Glyph glyph, int size, const QColor& ink = QColor(0x2d, 0x3a, 0x4a));

}  // namespace ostrel::gui
