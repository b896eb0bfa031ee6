// An input history: the list rule (newest on top, no two entries equal
// ignoring letter case, at most kMaxHistory) in one object whose list a
// combo box shows. The function history and the x history are two of them;
// only the function history has a file ("funkcje.txt", read and written by
// history_file).
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QStringListModel;

namespace plotnik {

class HistoryList {
  public:
    // The list becomes view's drop-down list (its model, owned by view).
    explicit HistoryList(QComboBox* view);
    HistoryList(const HistoryList&) = delete;
    HistoryList& operator=(const HistoryList&) = delete;

    // text goes to the top, in the case it was typed, unless an entry equal
    // to it ignoring letter case is there already (that one stays at its
    // place); then the list is cut to kMaxHistory. The text being edited in
    // the combo box stays as it is. True when the list changed.
    bool add(const QString& text);

    // The combo box's current item becomes the entry of text (equal
    // ignoring letter case), so that the drop-down marks it and Down goes on
    // from it; the box keeps its text, shown from the beginning.
    void select(const QString& text);

    QStringList entries() const;

    // The function history's file. load replaces the list with the file's
    // entries and leaves the combo box's text empty; a file that is there but
    // could not be read leaves the list empty, silently, and is never
    // replaced by this session's list. save ignores a failure (no message).
    void load(const QString& file);
    void save();

  private:
    QComboBox* view_;
    QStringListModel* list_;
    QString file_;
    bool saving_ = false;
};

// The rule of HistoryList::add for the list any combo box shows.
bool AddToHistory(QComboBox* list, const QString& text);
QStringList HistoryEntries(const QComboBox* list);

} // namespace plotnik
