// The function history and its file "funkcje.txt": line breaks, NUL, the
// 100-entry limit, Windows-1250 bytes, the save at close and a failed save.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>

#include <csignal>

#include "history_file.h"
#include "window_support.h"

using testy::Bledy;
using testy::CzytajBajty;
using testy::OknoTest;
using testy::ZapiszBajty;

namespace {

QStringList Wpisy(const QComboBox* c) {
    return plotnik::WpisyHistorii(c);
}

struct PodzialLinii {
    std::string tekst;
    std::vector<std::string> linie;
};

TEST(PlikHistorii, LinesEndAtCrLfOrCrLfAndNulEndsTheText) {
    const PodzialLinii przypadki[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"sin(x)", {"sin(x)"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {" x \t", {" x \t"}},
    };
    for (const PodzialLinii& p : przypadki)
        EXPECT_EQ(plotnik::PodzielNaLinie(p.tekst), p.linie) << p.tekst;
}

TEST(PlikHistorii, EveryEntryIsWrittenWithCrLf) {
    EXPECT_EQ(plotnik::ZlaczLinie({}), "");
    EXPECT_EQ(plotnik::ZlaczLinie({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(PlikHistorii, AddingKeepsCaseInsensitiveEntriesAndAHundredAtMost) {
    testy::Aplikacja();
    QComboBox lista;
    lista.setEditable(true);
    lista.setEditText(QStringLiteral("typed"));
    plotnik::DodajDoHistorii(&lista, QStringLiteral("sin(x)"));
    plotnik::DodajDoHistorii(&lista, QStringLiteral("x^2"));
    plotnik::DodajDoHistorii(&lista, QStringLiteral("SIN(X)"));
    EXPECT_EQ(Wpisy(&lista), QStringList({QStringLiteral("x^2"), QStringLiteral("sin(x)")}));
    EXPECT_EQ(lista.currentText(), QStringLiteral("typed"));
    for (int i = 0; i < 120; ++i)
        plotnik::DodajDoHistorii(&lista, QString::number(i));
    ASSERT_EQ(lista.count(), 100);
    EXPECT_EQ(lista.itemText(0), QStringLiteral("119"));
    EXPECT_EQ(lista.itemText(99), QStringLiteral("20"));
    EXPECT_EQ(lista.currentText(), QStringLiteral("typed"));
}

// The window built over a history file prepared beforehand.
class Historia : public OknoTest {
  protected:
    void PrzedOknem() override {
        if (!zawartosc.isNull()) ZapiszBajty(QStringLiteral("funkcje.txt"), zawartosc);
    }
    void Przebuduj(const QByteArray& bajty) {
        okno.reset();
        zawartosc = bajty;
        Bledy().clear();
        PrzedOknem();
        okno = std::make_unique<TFormWykresy>();
        okno->show();
    }
    QByteArray zawartosc;
};

TEST_F(Historia, MissingFileGivesAnEmptyList) {
    EXPECT_EQ(okno->ComboBoxfx->count(), 0);
    EXPECT_TRUE(Bledy().empty());
}

TEST_F(Historia, FirstHundredOfHundredFiftyLinesLoad) {
    QByteArray bajty;
    for (int i = 0; i < 150; ++i)
        bajty += "f" + QByteArray::number(i) + "\r\n";
    Przebuduj(bajty);
    ASSERT_EQ(okno->ComboBoxfx->count(), 100);
    EXPECT_EQ(okno->ComboBoxfx->itemText(0), QStringLiteral("f0"));
    EXPECT_EQ(okno->ComboBoxfx->itemText(99), QStringLiteral("f99"));
    // The list is there, the edit field starts empty.
    EXPECT_EQ(okno->ComboBoxfx->currentText(), QString());
}

TEST_F(Historia, MixedLineEndsAndNul) {
    static const char zNul[] = "a\r\nb\nc\r\r\nd\0e\r\nf";
    Przebuduj(QByteArray(zNul, sizeof zNul - 1));
    EXPECT_EQ(Wpisy(okno->ComboBoxfx), QStringList({QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("c"), QString(), QStringLiteral("d")}));
    Przebuduj("x^2\n\nlast without a break");
    EXPECT_EQ(Wpisy(okno->ComboBoxfx),
              QStringList({QStringLiteral("x^2"), QString(), QStringLiteral("last without a break")}));
}

TEST_F(Historia, UnreadableFileGivesAnEmptyListWithoutAMessage) {
    okno.reset();
    // A directory in the file's place cannot be read, even by root.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("funkcje.txt")));
    okno = std::make_unique<TFormWykresy>();
    okno->show();
    QApplication::processEvents();
    EXPECT_EQ(okno->ComboBoxfx->count(), 0);
    EXPECT_TRUE(Bledy().empty());
    // Nor does the close complain or replace the directory.
    okno->close();
    QApplication::processEvents();
    EXPECT_TRUE(Bledy().empty());
    EXPECT_TRUE(QFileInfo(Plik(QStringLiteral("funkcje.txt"))).isDir());
}

TEST_F(Historia, Windows1250FileRoundTripsByteForByte) {
    // Polish letters, and every other byte but the line breaks and NUL.
    QByteArray bajty = "\xBF\xF3\xB3\x9F \xB9\xEA\x9C\xE6\xF1 \xAF\xD3\xA3\x8F \xA5\xCA\x8C\xC6\xD1\r\n";
    QByteArray wszystkie;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') wszystkie += static_cast<char>(b);
    bajty += wszystkie + "\r\n";
    Przebuduj(bajty);
    ASSERT_EQ(okno->ComboBoxfx->count(), 2);
    EXPECT_EQ(okno->ComboBoxfx->itemText(0), QString::fromUtf8("żółź ąęśćń ŻÓŁŹ ĄĘŚĆŃ"));
    okno->close();
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), bajty);
}

TEST_F(Historia, CloseSavesTheListNewestFirstWithCrLf) {
    Przebuduj("old\n");
    okno->ComboBoxfx->setEditText(QStringLiteral("2 * x"));
    QTest::mouseClick(okno->Wylicz, Qt::LeftButton);
    okno->ComboBoxfx->setEditText(QString::fromUtf8("żx"));
    QTest::mouseClick(okno->Wylicz, Qt::LeftButton);
    // The x history is never saved.
    EXPECT_GT(okno->ComboBoxx->count(), 0);
    okno->close();
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray("\xBFx\r\n2*x\r\nold\r\n"));
    // A fresh window gets the list back.
    Przebuduj(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(Wpisy(okno->ComboBoxfx),
              QStringList({QString::fromUtf8("żx"), QStringLiteral("2*x"), QStringLiteral("old")}));
}

TEST_F(Historia, CharactersWithoutAByteAreReplacedNotDropped) {
    okno->ComboBoxfx->setEditText(QString::fromUtf8("x€中"));
    QTest::mouseClick(okno->Wylicz, Qt::LeftButton);
    okno->ComboBoxfx->setEditText(QStringLiteral("x+1"));
    QTest::mouseClick(okno->Wylicz, Qt::LeftButton);
    okno->close();
    const QByteArray zapisane = CzytajBajty(Plik(QStringLiteral("funkcje.txt")));
    const QList<QByteArray> linie = zapisane.split('\n');
    ASSERT_EQ(linie.size(), 3) << zapisane.toStdString();
    EXPECT_EQ(linie[0], QByteArray("x+1\r"));
    // "€" has its byte 0x80; the other character gets the codec's replacement.
    ASSERT_EQ(linie[1].size(), 4);
    EXPECT_EQ(linie[1].left(2), QByteArray("x\x80"));
    EXPECT_NE(linie[1][2], '\0');
}

TEST_F(Historia, EmptyListSavesAnEmptyFile) {
    Przebuduj("a\r\n");
    okno->ComboBoxfx->clear();
    okno->close();
    EXPECT_TRUE(QFileInfo::exists(Plik(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray());
}

TEST_F(Historia, FailedSaveKeepsTheOldFileWhole) {
    const QByteArray stary = "old one\r\nold two\r\n";
    Przebuduj(stary);
    for (int i = 0; i < 100; ++i)
        plotnik::DodajDoHistorii(okno->ComboBoxfx, QStringLiteral("a long entry number %1 .....").arg(i));
    // A disk that fills up after 40 bytes: writes past it fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit stare{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &stare), 0);
    rlimit male = stare;
    male.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &male), 0);
    okno->close();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stare), 0);
    EXPECT_TRUE(Bledy().empty());
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), stary);
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files), QStringList({QStringLiteral("funkcje.txt")}));
}

} // namespace
