#include "program_icon.h"

#include <QPixmap>

#include "plotnik.xpm"

namespace plotnik {

QIcon IkonaProgramu() {
    return QIcon(QPixmap(plotnik_xpm));
}

} // namespace plotnik
