// The function history: loaded from "funkcje.txt" at start, saved at close.
// The x history lives only as long as the window.
#include <QComboBox>

#include "Unit1.h"
#include "history_file.h"

namespace {
// Resolved against the current working directory.
const QString kPlikHistorii = QStringLiteral("funkcje.txt");
} // namespace

void TFormWykresy::WczytajHistorie() {
    QStringList wpisy;
    // A file that cannot be read leaves the history empty, silently.
    if (!plotnik::WczytajPlikHistorii(kPlikHistorii, wpisy)) wpisy.clear();
    while (wpisy.size() > plotnik::kMaksHistorii)
        wpisy.removeLast();
    ComboBoxfx->clear();
    ComboBoxfx->addItems(wpisy);
    ComboBoxfx->setCurrentIndex(-1);
    ComboBoxfx->setEditText(QString());
}

void TFormWykresy::ZapiszHistorie() {
    // A failed save is ignored: the window closes as usual.
    plotnik::ZapiszPlikHistorii(kPlikHistorii, plotnik::WpisyHistorii(ComboBoxfx));
}
