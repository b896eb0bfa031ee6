/*
 * Shows one answer at a time in a modeless dialog, as a heading, a table of points and a note.
 * Each call to present() replaces the whole answer and keeps a copy of the rows in rows_, which
 * choose() and text() read later. A table row's number is also its index in rows_, so the two must
 * keep the same order. present() doesn't show the window; that is left to the caller.
 */
#include "analysis_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include "error_display.h"

namespace plotnik {

AnalysisPanel::AnalysisPanel(QWidget* owner) : QDialog(owner, Qt::Tool) {
    setWindowTitle(QStringLiteral("Punkty szczególne"));
    setModal(false);
    setObjectName(QStringLiteral("PanelPunktow"));

    heading_ = new QLabel(this);
    heading_->setWordWrap(true);
    // Plain text keeps a "<" in a formula from being taken for markup.
    heading_->setTextFormat(Qt::PlainText);

    table_ = new QTableWidget(0, 3, this);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Rodzaj"), QStringLiteral("x"), QString::fromUtf8("Wartość")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(QStringLiteral("Punkty szczególne"));
    table_->setAccessibleDescription(QString::fromUtf8("Wybierz punkt, aby ustawić w nim x"));

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);

    copy_ = new QPushButton(QStringLiteral("Kopiuj"), this);
    copy_->setToolTip(QString::fromUtf8("Kopiuje listę do schowka jako tekst"));
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(table_, 1);
    layout->addWidget(note_);
    // Without rows the texts stay at the top and the space goes below them.
    filler_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The layout owns the spacer from here on; filler_ is kept only so that present() can resize
    // it.
    layout->addSpacerItem(filler_);
    layout->addLayout(buttons);
    resize(360, 300);

    connect(copy_, &QPushButton::clicked, this,
            [this] { CatchAtEdge([this] { QApplication::clipboard()->setText(text()); }); });
    // Closing only hides the dialog, as delete-on-close isn't set here, so the panel can be filled
    // and shown again.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // A click, Enter or a double click chooses the row's point.
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int) { choose(row); });
}

void AnalysisPanel::present(const QString& heading, const std::vector<AnalysisRow>& rows,
                            const QString& note) {
    rows_ = rows;
    heading_->setText(heading);
    table_->clearContents();
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const QString cells[] = {rows[i].kind, rows[i].xText, rows[i].valueText};
        for (int c = 0; c < 3; ++c) {
            // setItem() hands the item to the table, which deletes it at the next clearContents().
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    table_->setHidden(rows.empty());
    // A hidden table gives up its stretch, so the spacer expands in its place; with rows it
    // shrinks back to nothing. The layout notices the changed spacer only once it is invalidated.
    filler_->changeSize(0, 0, QSizePolicy::Minimum,
                        rows.empty() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    layout()->invalidate();
    note_->setText(note);
    note_->setHidden(note.isEmpty());
    // NoUpdate gives the keyboard a starting cell without selecting the row, and no point is
    // announced, since only clicks and activation lead to choose().
    if (!rows.empty()) table_->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    // Wide enough for every number text in full.
    table_->resizeColumnsToContents();
    const QMargins m = layout()->contentsMargins();
    // The scroll bar's width is counted even when none is shown. For example, columns of 350, a
    // frame of 1, a bar of 16 and margins of 9 need 386, so a panel 360 wide grows; a wider one is
    // left alone.
    const int needed = table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                       table_->verticalScrollBar()->sizeHint().width() + m.left() + m.right();
    if (width() < needed) resize(needed, height());
}

QString AnalysisPanel::text() const {
    // The column titles are left out: a row gives "kind, tab, x, tab, value", and an empty note
    // adds no line.
    QString out = heading_->text() + QLatin1Char('\n');
    for (const AnalysisRow& row : rows_)
        out +=
            row.kind + QLatin1Char('\t') + row.xText + QLatin1Char('\t') + row.valueText + QLatin1Char('\n');
    if (!note_->text().isEmpty()) out += note_->text() + QLatin1Char('\n');
    return out;
}

void AnalysisPanel::choose(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const AnalysisRow& r = rows_[static_cast<std::size_t>(row)];
    // Rows without an x, such as an area's values, announce nothing. A double click can arrive as
    // both a click and an activation, so the same point may be announced more than once.
    if (r.x) emit pointChosen(*r.x, r.kind);
}

} // namespace plotnik
