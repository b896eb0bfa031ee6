// Saving and copying the plot from the main window: the saved PNG against
// the plot on the screen, the SVG's curves since the last clear, the CSV
// against plotnik-eval itself, the clipboard, the keys, the save dialog and
// the plot's menu, driven through real events.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QXmlStreamReader>

#include <functional>

#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "plot_view.h"
#include "window_support.h"

using test::Errors;
using test::WindowTest;

namespace {

class PlotSaveTest : public WindowTest {
  protected:
    void Compute(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    // A point of the plot in the coordinates of the window's QWindow.
    QPoint InWindow(QPoint p) const { return window->Wykres()->mapTo(window.get(), p); }
};

TEST_F(PlotSaveTest, SavedPngIsThePlotOnTheScreen) {
    Compute(QStringLiteral("2*sin(x*20)"));
    window->ColorBoxWykres()->choose(0xFF0000);
    Compute(QStringLiteral("x^2/4-6"));
    ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("wykres"))));
    const QImage saved(FilePath(QStringLiteral("wykres.png")), "png");
    ASSERT_EQ(saved.size(), QSize(331, 331));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Screen());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotSaveTest, SvgHoldsEveryCurveSinceTheLastClear) {
    Compute(QStringLiteral("x"));
    window->ColorBoxWykres()->choose(0x0000FF);
    Compute(QStringLiteral("1/x"));
    ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("a.svg"))));
    const test::Svg a = test::ReadSvg(test::ReadBytes(FilePath(QStringLiteral("a.svg"))));
    EXPECT_EQ(a.width, QStringLiteral("331px"));
    EXPECT_EQ(a.height, QStringLiteral("331px"));
    std::vector<test::SvgPath> paths = a.paths;
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0].cssClass, QStringLiteral("osie"));
    EXPECT_EQ(paths[0].colour, QStringLiteral("#008000"));
    EXPECT_EQ(paths[1].colour, QStringLiteral("#000000"));
    EXPECT_EQ(paths[2].colour, QStringLiteral("#0000ff"));

    // Esc clears: the next SVG has the axes and the one curve drawn since.
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Escape);
    window->ColorBoxOsie()->choose(0xFF00FF);
    window->ColorBoxWykres()->choose(0x808000);
    QTest::mouseClick(window->Buttonczysc(), Qt::LeftButton);
    Compute(QStringLiteral("x/2"));
    ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("b.SVG"))));
    paths = test::ReadSvg(test::ReadBytes(FilePath(QStringLiteral("b.SVG")))).paths;
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].colour, QStringLiteral("#ff00ff"));
    EXPECT_EQ(paths[1].cssClass, QStringLiteral("krzywa"));
    EXPECT_EQ(paths[1].colour, QStringLiteral("#808000"));
}

// plotnik-eval's table, run on the real binary.
QByteArray EvalTable(const QStringList& args) {
    QProcess eval;
    eval.start(QStringLiteral(PLOTNIK_EVAL_PATH), args);
    EXPECT_TRUE(eval.waitForFinished(20000));
    return eval.readAllStandardOutput();
}

// A CSV file as Python's csv module reads it: each record's fields joined
// by tabs, one record a line.
QByteArray ReadByPythonCsv(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    for record in csv.reader(f, strict=True):\n"
                                 "        print('\\t'.join(record))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(20000)) << python.errorString().toStdString();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

TEST_F(PlotSaveTest, TablesAreCsvAnyReaderTakesAndPlotnikEvalsTabSeparatedTable) {
    window->Editxmin()->setText(QStringLiteral("-3"));
    window->Editxmax()->setText(QStringLiteral("2*pi"));
    QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton); // radians
    const struct {
        const char* function; // a comma and a quote to quote, faults in every field
        QStringList args;
    } cases[] = {
        {"SIN (X)/x", {"-a", "rad", "--table", "-3", "6.28318530717959", "331"}},
        {"0^(x-x-1)+\"0,5\"", {"-a", "rad", "--table", "-3", "6.28318530717959", "331"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        Compute(QString::fromLatin1(c.function));
        ASSERT_EQ(window->Editxmax()->text(), QStringLiteral("6.28318530717959"));
        Errors().clear(); // the compute's own fault, where x = 0 has one
        ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("tabela.csv"))));
        ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("tabela.tsv"))));
        ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("tabela.txt"))));
        EXPECT_TRUE(Errors().empty()) << "a fault in a field is the field's text, not a box";

        // The tab-separated table is plotnik-eval's, byte for byte; the CSV
        // is plotnik-eval's with --csv; both of the text the box holds.
        const QString function = window->ComboBoxfx()->currentText();
        const QByteArray tsv = EvalTable(c.args + QStringList{function});
        ASSERT_EQ(tsv.count('\n'), 331);
        EXPECT_EQ(test::ReadBytes(FilePath(QStringLiteral("tabela.tsv"))), tsv);
        EXPECT_EQ(test::ReadBytes(FilePath(QStringLiteral("tabela.txt"))), tsv);
        const QByteArray csv = test::ReadBytes(FilePath(QStringLiteral("tabela.csv")));
        EXPECT_EQ(csv, EvalTable(c.args + QStringList{QStringLiteral("--csv"), function}));
        EXPECT_EQ(csv.count("\r\n"), 332);
        // Read as CSV: the header names the columns, and each record holds
        // the tab-separated table's fields.
        EXPECT_EQ(ReadByPythonCsv(FilePath(QStringLiteral("tabela.csv"))),
                  QByteArray("x\t") + function.toLatin1() + '\n' + tsv);
    }
}

// Ctrl+Shift+C from a text box copies the plot; Ctrl+C there still copies
// the box's selected text, and Ctrl+S and the copy leave the box alone.
TEST_F(PlotSaveTest, KeysCopyThePlotAndLeaveTheBoxesTheirOwn) {
    Compute(QStringLiteral("x*x/5-3"));
    QLineEdit* pole = window->ComboBoxfx()->lineEdit();
    pole->setFocus();
    QTest::keyClick(pole, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    ASSERT_NE(clipboard, nullptr);
    ASSERT_TRUE(clipboard->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(QImage::fromData(clipboard->data(QStringLiteral("image/png")), "png")
                  .convertToFormat(QImage::Format_RGB32),
              Screen());
    ASSERT_EQ(plotnik::TrybKata, 0);
    // The tab-separated table under its header line.
    EXPECT_EQ(clipboard->text().toStdString(), "x\tx*x/5-3\n" + plotnik::ValueTable(-10, 10, 331, "x*x/5-3"));
    EXPECT_EQ(pole->text(), QStringLiteral("x*x/5-3")) << "the box took the key as typing";

    pole->selectAll();
    QTest::keyClick(pole, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x*x/5-3"));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));

    // Ctrl+C in a bound box too.
    window->Editxmax()->setFocus();
    window->Editxmax()->selectAll();
    QTest::keyClick(window->Editxmax(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotSaveTest, CtrlSOpensTheSaveDialogAndATypedNameGetsPng) {
    Compute(QStringLiteral("x"));
    const QImage screen = Screen();
    test::WithModal(
        [&] { QTest::keyClick(window->ComboBoxx()->lineEdit(), Qt::Key_S, Qt::ControlModifier); },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zapisz wykres"));
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(directory.path()).canonicalPath());
            EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("wykres.png"));
            const QString filters = dialog->nameFilters().join(' ');
            for (const char* formula : {"*.png", "*.svg", "*.pdf", "*.csv", "*.tsv"})
                EXPECT_TRUE(filters.contains(QLatin1String(formula))) << formula;
            // The name typed as a user types it.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("moj"));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) dialog->reject();
        });
    const QImage saved(FilePath(QStringLiteral("moj.png")), "png");
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), screen);
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("0")) << "the box took the key as typing";

    // Cancelled: nothing is written.
    test::WithModal([&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_S, Qt::ControlModifier); },
                    [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(QDir(directory.path()).entryList({"*.png", "*.svg", "*.csv"}, QDir::Files),
              QStringList{"moj.png"});
    EXPECT_TRUE(Errors().empty());
}

// A name whose extension the dialog does not know gets the chosen filter's;
// when that names a file that exists, the user is asked as the dialog asks
// for a typed name, and No goes back to the dialog.
TEST_F(PlotSaveTest, AnAppendedExtensionNeverOverwritesWithoutAQuestion) {
    Compute(QStringLiteral("x"));
    const QString existing = FilePath(QStringLiteral("plik.abc.png"));
    test::WriteBytes(existing, "keep me");
    // Types the name into the dialog and answers the question that follows;
    // a dialog that comes back is cancelled. How many dialogs opened.
    auto save = [&](QMessageBox::StandardButton answer, QString* question) {
        int dialogs = 0, ticks = 0;
        QTimer driver;
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // A faulty program must not hang the run.
            if (++ticks > 500) driver.stop();
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                *question = box->text();
                box->button(answer)->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
                if (++dialogs > 1) return dialog->reject();
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QStringLiteral("plik.abc"));
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        driver.start();
        QTest::keyClick(window->ComboBoxfx(), Qt::Key_S, Qt::ControlModifier);
        driver.stop();
        return dialogs;
    };
    QString question;
    EXPECT_EQ(save(QMessageBox::No, &question), 2);
    EXPECT_EQ(
        question,
        QString::fromUtf8("Plik „%1” już istnieje. Zastąpić go?").arg(QDir::toNativeSeparators(existing)));
    EXPECT_EQ(test::ReadBytes(existing), QByteArray("keep me"));
    question.clear();
    EXPECT_EQ(save(QMessageBox::Yes, &question), 1);
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(QImage(existing, "png").convertToFormat(QImage::Format_RGB32), Screen());
    EXPECT_TRUE(Errors().empty());
}

// Ctrl+P opens Qt's print dialog; what it accepts, the printer gets: here a
// PDF printer, so the page can be read back.
TEST_F(PlotSaveTest, CtrlPPrintsThePlotWithItsCaption) {
    Compute(QStringLiteral("x^2/4-6"));
    const QString pdf = FilePath(QStringLiteral("wydruk.pdf"));
    test::WithModal([&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_P, Qt::ControlModifier); },
                    [&](QWidget* modal) {
                        auto* dialog = qobject_cast<QPrintDialog*>(modal);
                        ASSERT_NE(dialog, nullptr);
                        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                        dialog->printer()->setOutputFileName(pdf);
                        dialog->done(QDialog::Accepted);
                    });
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString caption = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(caption.contains(QStringLiteral("f(x) = x^2/4-6 (stopnie)"))) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QString::fromUtf8("x ∈ [-10; 10], y ∈ [-10; 10]"))) << caption.toStdString();
    // Cancelled, nothing is printed.
    QFile::remove(pdf);
    test::WithModal([&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_P, Qt::ControlModifier); },
                    [&](QWidget* modal) {
                        auto* dialog = qobject_cast<QPrintDialog*>(modal);
                        ASSERT_NE(dialog, nullptr);
                        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                        dialog->printer()->setOutputFileName(pdf);
                        dialog->reject();
                    });
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotSaveTest, ThePlotsMenuOpensOnTheRightButtonAndEscClosesIt) {
    Compute(QStringLiteral("x"));
    QMenu* menu = window->Wykres()->contextMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Zapisz wykres…"));
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Kopiuj wykres"));
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    EXPECT_EQ(actions[2]->text(), QString::fromUtf8("Drukuj…"));
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

    // A right click, as the platform delivers it, opens the menu.
    const QImage before = Screen();
    const QString xBefore = window->ComboBoxx()->currentText();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, InWindow({100, 100}));
    ASSERT_TRUE(menu->isVisible());
    // Esc closes it and nothing else: the plot is not cleared.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(window->ComboBoxx()->currentText(), xBefore);

    // Its second entry copies the plot.
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, InWindow({100, 100}));
    ASSERT_TRUE(menu->isVisible());
    menu->activateWindow();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    EXPECT_TRUE(Errors().empty());
}

// During a drag a right press acts as the click (the left button is held)
// and opens no menu.
TEST_F(PlotSaveTest, ARightPressDuringADragActsAsAClick) {
    Compute(QStringLiteral("x"));
    QMenu* menu = window->Wykres()->contextMenu();
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, InWindow({0, 50}));
    ASSERT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("-10"));
    QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, InWindow({331 / 2 + 50, 60}));
    const double x = plotnik::ToDouble(plotnik::XOfColumn(window->Wykres()->bounds(), 331, 331 / 2 + 50));
    EXPECT_EQ(window->ComboBoxx()->currentText(), QString::fromStdString(plotnik::FloatToStr(x)));
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, InWindow({331 / 2 + 50, 60}));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, InWindow({331 / 2 + 50, 60}));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(Errors().empty());
}

// The table evaluates every column as the curve does: a range error that
// most columns raise is one box after the copy, not one per column.
TEST_F(PlotSaveTest, ARangeErrorInTheTableIsOneBox) {
    QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton); // radians
    Compute(QStringLiteral("hsin(x*100)"));
    QApplication::processEvents();
    Errors().clear();
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("x\thsin(x*100)\n-10\t")));
}

// In compact mode there is no plot to take: the keys do nothing.
TEST_F(PlotSaveTest, NothingIsSavedOrCopiedWhileThePlotIsHidden) {
    Compute(QStringLiteral("x"));
    QTest::mouseClick(window->ButtonPokazUkryj(), Qt::LeftButton);
    ASSERT_TRUE(window->PanelWykres()->isHidden());
    QApplication::clipboard()->setText(QStringLiteral("poprzedni"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("poprzedni"));
    EXPECT_FALSE(window->SavePlotAs(FilePath(QStringLiteral("ukryty.png"))));
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("ukryty.png"))));
    EXPECT_TRUE(Errors().empty());
}

} // namespace
