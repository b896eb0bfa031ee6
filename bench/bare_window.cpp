// The yardstick for plotnik's memory at start (start_memory.sh): a bare Qt
// Widgets window, nothing in it, of the client size given.
//
//   plotnik_bare_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return QApplication::exec();
}
