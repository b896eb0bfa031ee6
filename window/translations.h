// Qt's own texts in Polish: the file and print dialogs, the edit boxes'
// context menus, the standard buttons of message boxes. Polish whatever the
// desktop's language, since the program's own texts are Polish.
#pragma once

#include <QString>

namespace plotnik {

// Loads Qt's Polish catalogue from Qt's translations directory (or from
// directory, when given) and makes Polish the default locale (dates and
// sizes in the dialogs). Without the catalogue Qt's English texts stay,
// silently. True when it was loaded.
bool InstallPolishTranslations(const QString& directory = {});

} // namespace plotnik
