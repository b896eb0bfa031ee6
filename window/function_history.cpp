// The function history: loaded from "funkcje.txt" at start, saved whenever
// the compute action changes it and at close. The x history lives only as
// long as the window.
#include <QComboBox>

#include "main_window.h"
#include "history_file.h"

namespace {
// Resolved against the current working directory.
const QString kPlikHistorii = QStringLiteral("funkcje.txt");
} // namespace

void TFormWykresy::WczytajHistorie() {
    plotnik::UsunPozostalosciZapisu(kPlikHistorii);
    QStringList wpisy;
    // A file that is there but could not be read leaves the history empty,
    // silently, and is never replaced by this session's list.
    zapisHistorii_ =
        plotnik::WczytajPlikHistorii(kPlikHistorii, wpisy) != plotnik::StanPlikuHistorii::Nieczytelny;
    try {
        ComboBoxfx->clear();
        ComboBoxfx->addItems(wpisy);
    } catch (...) {
        // Out of memory while filling the list: it starts empty, and the
        // file, whose entries it does not hold, stays as it is.
        zapisHistorii_ = false;
        ComboBoxfx->clear();
    }
    ComboBoxfx->setCurrentIndex(-1);
    ComboBoxfx->setEditText(QString());
}

void TFormWykresy::ZapiszHistorie() {
    if (!zapisHistorii_) return;
    // A failed save is ignored: no message, and the window goes on.
    try {
        plotnik::ZapiszPlikHistorii(kPlikHistorii, plotnik::WpisyHistorii(ComboBoxfx));
    } catch (...) {
    }
}
