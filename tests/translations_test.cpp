// Qt's own texts in Polish: the save dialog, an edit box's context menu,
// the buttons of a question; and English, silently, without the catalogue.
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "test_support.h"
#include "translations.h"

namespace {

// Every text a user reads in the widget and its children.
QStringList VisibleTexts(QWidget* w) {
    QStringList texts;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would show if w did, so hidden parts stay out while w
        // itself need not be on the screen.
        if (!child->isVisibleTo(w)) continue;
        if (auto* l = qobject_cast<QLabel*>(child)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(child)) texts << b->text();
    }
    // Buttons that carry only an icon have an empty text.
    texts.removeAll(QString());
    return texts;
}

QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

class Translations : public ::testing::Test {
  protected:
    void SetUp() override { test::QtApp(); }
};

// First, before any catalogue: a directory without one changes nothing.
TEST_F(Translations, AMissingCatalogueLeavesQtsEnglishWithoutAWord) {
    // gtest runs a suite's tests in the order written unless told to shuffle, which keeps this one
    // ahead of the test that loads the catalogue.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(plotnik::InstallPolishTranslations(empty.path()));
    QLineEdit box;
    // The caller owns the menu this returns. Declared after box, it is destroyed before it.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    // Qt marks the shortcut letter with "&", which can stand before or inside the word sought.
    const QString entries = MenuTexts(*menu).join(QLatin1Char('|')).remove(QLatin1Char('&'));
    EXPECT_TRUE(entries.startsWith(QStringLiteral("Undo"))) << entries.toStdString();
}

TEST_F(Translations, DialogsMenusAndButtonsSpeakPolish) {
    ASSERT_TRUE(plotnik::InstallPolishTranslations()) << "Qt's Polish catalogue (qt6-translations-l10n)";

    QFileDialog dialog(nullptr, QStringLiteral("Zapisz wykres"));
    // A native dialog would bring the platform's own texts and no child widgets to search.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    const QStringList texts = VisibleTexts(&dialog);
    // The bar keeps a phrase from matching across the end of one text and the start of the next.
    const QString all = texts.join(QLatin1Char('|')).remove(QLatin1Char('&'));
    for (const char* english : {"Look in", "File name", "Files of type", "Save", "Cancel"})
        EXPECT_FALSE(all.contains(QLatin1String(english))) << english << " in " << all.toStdString();
    for (const char* polish : {"Nazwa pliku", "Zachowaj", "Anuluj"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(polish))) << polish << " not in " << all.toStdString();
    dialog.hide();

    QLineEdit box(QStringLiteral("2*x"));
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QString entries = MenuTexts(*menu).join(QLatin1Char('|'));
    for (const char* english : {"Undo", "Paste", "Select All"})
        EXPECT_FALSE(entries.contains(QLatin1String(english))) << entries.toStdString();
    // remove() changes entries itself, so the first pass strips the marks and the later ones find
    // none left.
    for (const char* polish : {"Cofnij", "Wklej", "Zaznacz wszystko"})
        EXPECT_TRUE(entries.remove(QLatin1Char('&')).contains(QString::fromUtf8(polish)))
            << polish << " not in " << entries.toStdString();

    // Never shown: the standard buttons have their texts once the box is built.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Zapisz wykres"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Tak"));
    EXPECT_EQ(question.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nie"));
}

} // namespace
