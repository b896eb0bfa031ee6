// "Punkty szczególne": the answers about the plotted function, in a small
// window beside the main one that stays open while the user works on. What
// was asked stands at the top, the points found in a table (kind, x, f(x)
// as the program's number texts), and below a note: nothing found, an
// integral that does not exist, a search that stopped at its limit. A
// point chosen from the table (a click, Enter or a double click) is
// announced, so that the owner sets x there as a click on the plot does.
// The list can be copied as text.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QSpacerItem;
class QTableWidget;

namespace plotnik {

// One row of the table: what it is, its x (none for the area's values) and
// its value, as shown.
struct AnalysisRow {
    QString kind;
    std::optional<double> x;
    QString xText;
    QString valueText;
};

class AnalysisPanel : public QDialog {
    Q_OBJECT

  public:
    explicit AnalysisPanel(QWidget* owner);

    // Shows the answer: what was asked, the rows, and the note (may be empty).
    void present(const QString& heading, const std::vector<AnalysisRow>& rows, const QString& note);

    // The whole answer as tab-separated text, heading and note included.
    QString text() const;

    QLabel* heading() const { return heading_; }
    QTableWidget* table() const { return table_; }
    QLabel* note() const { return note_; }
    QPushButton* copyButton() const { return copy_; }

  signals:
    // A point was chosen in the table: its x and its kind.
    void pointChosen(double x, const QString& kind);

  private:
    void choose(int row);

    QLabel* heading_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* copy_ = nullptr;
    QSpacerItem* filler_ = nullptr;
    std::vector<AnalysisRow> rows_;
};

} // namespace plotnik
