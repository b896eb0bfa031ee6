// Plotnik: start-up, the main window, the message loop. The exit code is 0.
#include <QIcon>

#include <memory>

#include "application.h"
#include "error_display.h"
#include "main_window.h"
#include "program_icon.h"
#include "translations.h"

int main(int argc, char** argv) {
    plotnik::TApplication app(argc, argv);
    plotnik::InstallPolishTranslations();
    QApplication::setWindowIcon(plotnik::ProgramIcon());
    plotnik::ConnectRangeErrors();
    return plotnik::Run([] {
        // FormWykresy is set as the constructor starts and reset if it fails.
        try {
            return std::unique_ptr<QWidget>(new TFormWykresy());
        } catch (...) {
            FormWykresy = nullptr;
            throw;
        }
    });
}
