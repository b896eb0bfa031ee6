#include "program_icon.h"

#include <QPixmap>

#include "plotnik.xpm"

namespace plotnik {

QIcon IkonaProgramu() {
    // One icon object, so that every window shows the very same image.
    static const QIcon ikona{QPixmap(plotnik_xpm)};
    return ikona;
}

} // namespace plotnik
