#include "function_history.h"

#include <QComboBox>
#include <QStringListModel>

#include "form_controls.h"
#include "history_file.h"

namespace plotnik {

HistoryList::HistoryList(QComboBox* widok) : widok_(widok), lista_(new QStringListModel(widok)) {
    widok_->setModel(lista_);
}

bool HistoryList::add(const QString& text) {
    return DodajDoHistorii(widok_, text);
}

void HistoryList::zaznacz(const QString& text) {
    const QString edytowany = widok_->currentText();
    if (const int i = widok_->findText(text, Qt::MatchFixedString); i >= 0) widok_->setCurrentIndex(i);
    UstawTekst(widok_, edytowany);
}

QStringList HistoryList::wpisy() const {
    return WpisyHistorii(widok_);
}

void HistoryList::wczytaj(const QString& file) {
    plik_ = file;
    UsunPozostalosciZapisu(file);
    QStringList wpisy;
    zapis_ = WczytajPlikHistorii(file, wpisy) != StanPlikuHistorii::Nieczytelny;
    try {
        widok_->clear();
        widok_->addItems(wpisy);
    } catch (...) {
        // Out of memory while filling the list: it starts empty, and the
        // file, whose entries it does not hold, stays as it is.
        zapis_ = false;
        widok_->clear();
    }
    widok_->setCurrentIndex(-1);
    widok_->setEditText(QString());
}

void HistoryList::save() {
    if (!zapis_) return;
    try {
        ZapiszPlikHistorii(plik_, wpisy());
    } catch (...) {
    }
}

bool DodajDoHistorii(QComboBox* lista, const QString& text) {
    // Changing the list must not change the text being edited.
    const QString edytowany = lista->currentText();
    bool jest = false;
    for (int i = 0; i < lista->count() && !jest; ++i)
        jest = lista->itemText(i).compare(text, Qt::CaseInsensitive) == 0;
    bool zmieniona = !jest;
    if (!jest) lista->insertItem(0, text);
    while (lista->count() > kMaksHistorii) {
        lista->removeItem(kMaksHistorii);
        zmieniona = true;
    }
    if (lista->currentText() != edytowany) lista->setEditText(edytowany);
    return zmieniona;
}

QStringList WpisyHistorii(const QComboBox* lista) {
    QStringList wpisy;
    for (int i = 0; i < lista->count(); ++i)
        wpisy.append(lista->itemText(i));
    return wpisy;
}

} // namespace plotnik
