// The images and the internal skin that are built into the program.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ostrel::gui {

// Registers the built-in resources; safe to call more than once. The library's resources are
// linked statically, so every user of them calls this before the first use.
void InitResources();

// The program's icon in every size it is drawn in.
QIcon ProgramIcon();

// The flag image `index` of the language chooser (0 to 7, 16 by 11 pixels); a null pixmap for
// any other index.
QPixmap FlagImage(int index);

}  // namespace ostrel::gui
