#include "program_icon.h"

#include <QPixmap>

#include "plotnik.xpm"

namespace plotnik {

QIcon ProgramIcon() {
    // One icon object, so that every window shows the very same image.
    static const QIcon icon{QPixmap(plotnik_xpm)};
    return icon;
}

} // namespace plotnik
