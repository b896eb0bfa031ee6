/*
 * Keeps a combo box's entries in a string model and mirrors them to a file. load decides whether
 * save may write: after an unreadable file or a failed fill, save does nothing, so entries the
 * list lacks are not overwritten.
 */
#include "function_history.h"

#include <QComboBox>
#include <QStringListModel>

#include "form_controls.h"
#include "history_file.h"

namespace plotnik {

HistoryList::HistoryList(QComboBox* view) : view_(view), list_(new QStringListModel(view)) {
    view_->setModel(list_);
}

bool HistoryList::add(const QString& text) {
    return AddToHistory(view_, text);
}

// The match ignores case, and setCurrentIndex puts the stored spelling into the box, so the typed
// text is written back afterwards.
void HistoryList::select(const QString& text) {
    const QString edited = view_->currentText();
    if (const int i = view_->findText(text, Qt::MatchFixedString); i >= 0) view_->setCurrentIndex(i);
    SetText(view_, edited);
}

QStringList HistoryList::entries() const {
    return HistoryEntries(view_);
}

void HistoryList::load(const QString& file) {
    file_ = file;
    RemoveSaveLeftovers(file);
    QStringList entries;
    saving_ = LoadHistoryFile(file, entries) != HistoryFileState::Unreadable;
    try {
        view_->clear();
        view_->addItems(entries);
    } catch (...) {
        // Out of memory while filling the list: it starts empty, and the
        // file, whose entries it does not hold, stays as it is.
        saving_ = false;
        view_->clear();
    }
    // Filling an empty combo box selects its first entry; this undoes it.
    view_->setCurrentIndex(-1);
    view_->setEditText(QString());
}

void HistoryList::save() {
    if (!saving_) return;
    // A failed write is dropped, so the caller carries on without being told.
    try {
        SaveHistoryFile(file_, entries());
    } catch (...) {
    }
}

bool AddToHistory(QComboBox* list, const QString& text) {
    // Changing the list must not change the text being edited.
    const QString edited = list->currentText();
    // A text already present in any case is neither moved nor respelled, and the result is then
    // false unless the list had to be trimmed.
    bool present = false;
    for (int i = 0; i < list->count() && !present; ++i)
        present = list->itemText(i).compare(text, Qt::CaseInsensitive) == 0;
    bool changed = !present;
    if (!present) list->insertItem(0, text);
    while (list->count() > kMaxHistory) {
        list->removeItem(kMaxHistory);
        changed = true;
    }
    if (list->currentText() != edited) list->setEditText(edited);
    return changed;
}

QStringList HistoryEntries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    return entries;
}

} // namespace plotnik
