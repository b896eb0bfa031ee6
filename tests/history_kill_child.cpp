// For history_file_test: builds the main window in the current directory,
// computes each function given on the command line as Enter would, and then
// dies by SIGKILL, as a crash, a power cut or "kill -9" ends a program: no
// close handler, no destructor, nothing flushed at exit.
#include <QComboBox>
#include <QPushButton>

#include <csignal>
#include <cstdio>

#include "application.h"
#include "main_window.h"

int main(int argc, char** argv) {
    plotnik::TApplication app(argc, argv);
    TFormWykresy window;
    window.show();
    for (int i = 1; i < argc; ++i) {
        window.ComboBoxfx()->setEditText(QString::fromLocal8Bit(argv[i]));
        window.Wylicz()->click();
    }
    std::raise(SIGKILL);
    std::fputs("still alive after SIGKILL\n", stderr);
    return 1;
}
