// The program's icon, shared by both windows and the application.
#pragma once

#include <QIcon>

namespace plotnik {
QIcon ProgramIcon();
}
