// Getting the plot out: the record of what was drawn written as SVG and read
// back, the file names and formats, the save that fails whole, the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <vector>

#include "engine/functions.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "plot_drawing.h"
#include "plot_export.h"

using namespace plotnik;

namespace {

const QColor kTlo(0xF0, 0xF0, 0xF0);

QApplication& Aplikacja() {
    static int argc = 1;
    static char nazwa[] = "plot_export_test";
    static char* argv[] = {nazwa, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

struct Sciezka {
    QString klasa;
    QString kolor;
    QString d;
};

struct Svg {
    QString width, wysokosc, viewBox;
    QString tlo;
    std::vector<Sciezka> sciezki;
    std::vector<QString> tytuly; // of the curves
};

Svg Przeczytaj(const QByteArray& dane) {
    Svg svg;
    QXmlStreamReader xml(dane);
    bool wSciezce = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                EXPECT_EQ(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
                svg.width = a.value("width").toString();
                svg.wysokosc = a.value("height").toString();
                svg.viewBox = a.value("viewBox").toString();
            } else if (xml.name() == QLatin1String("rect")) {
                svg.tlo = a.value("fill").toString();
            } else if (xml.name() == QLatin1String("path")) {
                svg.sciezki.push_back(
                    {a.value("class").toString(), a.value("stroke").toString(), a.value("d").toString()});
                wSciezce = true;
            } else if (xml.name() == QLatin1String("title") && wSciezce) {
                svg.tytuly.push_back(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("path")) {
            wSciezce = false;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// The path data's subpaths as the pixels they pass through: each coordinate
// is a pixel's centre, so it must end in ".5".
std::vector<std::vector<QPoint>> Podsciezki(const QString& d) {
    std::vector<std::vector<QPoint>> wynik;
    QString liczba;
    std::vector<double> liczby;
    QChar polecenie;
    auto piksel = [](double v) {
        const double p = v - 0.5;
        EXPECT_EQ(p, std::floor(p)) << v << " is not a pixel's centre";
        return static_cast<int>(p);
    };
    auto zakoncz = [&] {
        if (!liczba.isEmpty()) liczby.push_back(liczba.toDouble());
        liczba.clear();
        if (polecenie.isNull()) return;
        if (polecenie == 'M' || polecenie == 'L') {
            // An empty moveto or lineto is an error that stops an SVG reader.
            EXPECT_TRUE(!liczby.empty() && liczby.size() % 2 == 0) << d.toStdString();
            for (std::size_t i = 0; i + 1 < liczby.size(); i += 2) {
                if (polecenie == 'M' && i == 0) wynik.emplace_back();
                wynik.back().emplace_back(piksel(liczby[i]), piksel(liczby[i + 1]));
            }
        } else if (polecenie == 'H' || polecenie == 'V') {
            EXPECT_EQ(liczby.size(), 1u);
            const QPoint ostatni = wynik.back().back();
            wynik.back().push_back(polecenie == 'H' ? QPoint(piksel(liczby[0]), ostatni.y())
                                                    : QPoint(ostatni.x(), piksel(liczby[0])));
        } else {
            ADD_FAILURE() << "unexpected command " << polecenie.toLatin1();
        }
        liczby.clear();
    };
    for (const QChar z : d) {
        if (z.isLetter()) {
            zakoncz();
            polecenie = z;
        } else if (z == ' ') {
            if (!liczba.isEmpty()) liczby.push_back(liczba.toDouble());
            liczba.clear();
        } else {
            liczba += z;
        }
    }
    zakoncz();
    return wynik;
}

QPen Pioro(const QString& kolor) {
    QPen pen(QColor(kolor), 0, Qt::SolidLine, Qt::SquareCap);
    pen.setCosmetic(true);
    return pen;
}

// The picture drawn again from the SVG alone, with the plot's own pen.
QImage Odtworz(const Svg& svg) {
    QImage obraz(svg.width.chopped(2).toInt(), svg.wysokosc.chopped(2).toInt(), QImage::Format_RGB32);
    obraz.fill(QColor(svg.tlo));
    QPainter p(&obraz);
    for (const Sciezka& s : svg.sciezki) {
        p.setPen(Pioro(s.kolor));
        for (const auto& punkty : Podsciezki(s.d))
            p.drawPolyline(punkty.data(), static_cast<int>(punkty.size()));
    }
    return obraz;
}

struct Krzywa {
    const char* f;
    QColor kolor;
};

struct Scena {
    const char* opis;
    Przedzialy p;
    std::vector<Krzywa> krzywe;
    bool samotnePunkty = false; // the scene has runs of one point, which draw nothing
};

TEST(RysunekSvg, RedrawnFromItsPathsItIsThePicture) {
    const Scena sceny[] = {
        {
            "a line, a pole, gaps and the clamps",
            {-10, 10, -10, 10},
            {{"x", Qt::black}, {"1/x", Qt::red}, {"sqr(x)*3-5", QColor(0x00, 0x00, 0x80)}, {"x^2", Qt::blue}},
        },
        {"axes out of view, mirrored", {10, 1, -3, 7}, {{"sin(x*30)", Qt::darkCyan}}},
        {"a fault ends the curve midway", {10, -10, -10, 10}, {{"0^(x)*5", Qt::magenta}, {"x", Qt::black}}},
        {"nothing but NaN", {-10, 10, -10, 10}, {{"sqr(0-1)", Qt::black}}},
        {"lone points between gaps", {-10, 10, -10, 10}, {{"sqr(sin(x*2979))*5", Qt::black}}, true},
    };
    for (const Scena& s : sceny) {
        SCOPED_TRACE(s.opis);
        QImage obraz(331, 317, QImage::Format_RGB32);
        Rysunek rysunek;
        WypelnijTlo(obraz, kTlo, &rysunek);
        RysujOsieNa(obraz, s.p, QColor(0x00, 0x80, 0x00), &rysunek);
        for (const Krzywa& k : s.krzywe) {
            try {
                RysujKrzywaNa(obraz, s.p, k.f, k.kolor, &rysunek);
            } catch (const std::exception&) {
            }
        }
        if (s.samotnePunkty) {
            const auto& krzywa = std::get<KrzywaNaRysunku>(rysunek.warstwy.back());
            EXPECT_TRUE(std::any_of(krzywa.przebiegi.begin(), krzywa.przebiegi.end(),
                                    [](const Przebieg& p) { return p.wiersze.size() == 1; }));
        }
        const Svg svg = Przeczytaj(RysunekSvg(rysunek));
        EXPECT_EQ(svg.width, QStringLiteral("331px"));
        EXPECT_EQ(svg.wysokosc, QStringLiteral("317px"));
        EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 331 317"));
        EXPECT_EQ(svg.tlo, kTlo.name());
        ASSERT_EQ(svg.sciezki.size(), 1u + s.krzywe.size());
        EXPECT_EQ(svg.sciezki[0].klasa, QStringLiteral("osie"));
        EXPECT_EQ(svg.sciezki[0].kolor, QStringLiteral("#008000"));
        for (std::size_t i = 0; i < s.krzywe.size(); ++i) {
            EXPECT_EQ(svg.sciezki[i + 1].klasa, QStringLiteral("krzywa"));
            EXPECT_EQ(svg.sciezki[i + 1].kolor, s.krzywe[i].kolor.name());
        }
        const QImage odtworzony = Odtworz(svg);
        EXPECT_TRUE(odtworzony == obraz) << "the SVG's paths do not retrace the picture";
    }
}

TEST(RysunekSvg, CurvesCarryTheirTextBoundsAndUnit) {
    QImage obraz(50, 50, QImage::Format_RGB32);
    Rysunek rysunek;
    WypelnijTlo(obraz, kTlo, &rysunek);
    TrybKata = 1;
    RysujKrzywaNa(obraz, {-1, 2.5, -10, 10}, "sin(x)", Qt::black, &rysunek);
    TrybKata = 3;
    RysujKrzywaNa(obraz, {-1, 2.5, -10, 10}, "x<\"&", Qt::black, &rysunek);
    TrybKata = 0;
    const Svg svg = Przeczytaj(RysunekSvg(rysunek));
    ASSERT_EQ(svg.tytuly.size(), 2u);
    EXPECT_EQ(svg.tytuly[0], QStringLiteral("f(x)=sin(x); x od -1 do 2.5, y od -10 do 10; radiany"));
    EXPECT_EQ(svg.tytuly[1], QStringLiteral("f(x)=x<\"&; x od -1 do 2.5, y od -10 do 10; cykle"));
}

// A fill starts the record afresh: a cleared plot has no curves in its SVG.
TEST(RysunekSvg, AFillForgetsWhatWasDrawn) {
    QImage obraz(40, 40, QImage::Format_RGB32);
    Rysunek rysunek;
    WypelnijTlo(obraz, Qt::white, &rysunek);
    RysujKrzywaNa(obraz, {}, "x", Qt::black, &rysunek);
    WypelnijTlo(obraz, kTlo, &rysunek);
    RysujOsieNa(obraz, {}, Qt::green, &rysunek);
    const Svg svg = Przeczytaj(RysunekSvg(rysunek));
    ASSERT_EQ(svg.sciezki.size(), 1u);
    EXPECT_EQ(svg.sciezki[0].klasa, QStringLiteral("osie"));
    EXPECT_EQ(svg.tlo, kTlo.name());
}

TEST(NazwaPliku, KnownExtensionsStayOthersGetPng) {
    const std::pair<const char*, const char*> przypadki[] = {
        {"wykres", "wykres.png"},         {"wykres.png", "wykres.png"},     {"a.SVG", "a.SVG"},
        {"dane.Csv", "dane.Csv"},         {"tabela.txt", "tabela.txt.png"}, {"wykres.", "wykres.png"},
        {"/tmp/a.b/c", "/tmp/a.b/c.png"}, {"/tmp/svg", "/tmp/svg.png"},
    };
    for (const auto& [nazwa, oczekiwana] : przypadki)
        EXPECT_EQ(NazwaPliku(QString::fromUtf8(nazwa)), QString::fromUtf8(oczekiwana)) << nazwa;
    EXPECT_EQ(FormatPliku(QStringLiteral("x.PNG")), FormatWykresu::Png);
    EXPECT_EQ(FormatPliku(QStringLiteral("x.svg")), FormatWykresu::Svg);
    EXPECT_EQ(FormatPliku(QStringLiteral("x.csv")), FormatWykresu::Csv);
    EXPECT_EQ(FormatPliku(QStringLiteral("csv")), std::nullopt);
}

// A file size limit makes every write past it fail, for root too, as a full
// disk would.
class LimitRozmiaru {
  public:
    explicit LimitRozmiaru(rlim_t bajty) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &stary_);
        rlimit nowy = stary_;
        nowy.rlim_cur = bajty;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &nowy), 0);
    }
    ~LimitRozmiaru() {
        setrlimit(RLIMIT_FSIZE, &stary_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    rlimit stary_{};
};

TEST(ZapisWykresu, AFailedSaveLeavesTheOldFileAndShowsWhy) {
    Aplikacja();
    std::vector<QString> bledy;
    UstawOknoBledu([&](const QString&, const QString& text) { bledy.push_back(text); });
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString sciezka = katalog.filePath(QStringLiteral("wykres.png"));
    const QByteArray stary = "the old file\n";
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stary);
    }
    QImage obraz(331, 331, QImage::Format_RGB32);
    Rysunek rysunek;
    WypelnijTlo(obraz, kTlo, &rysunek);
    RysujKrzywaNa(obraz, {}, "sin(x*20)*8", Qt::black, &rysunek);
    const StanWykresu stan{obraz, rysunek, {}, QStringLiteral("sin(x*20)*8")};
    bool zapisany;
    {
        LimitRozmiaru limit(200);
        zapisany = ZapiszWykres(sciezka, stan);
    }
    EXPECT_FALSE(zapisany);
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stary);
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wykres.png"})
        << "a partial file was left behind";
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_TRUE(bledy[0].startsWith(QString::fromUtf8("Nie można zapisać wykresu do pliku „") +
                                    QDir::toNativeSeparators(sciezka) + QString::fromUtf8("”: ")))
        << bledy[0].toStdString();
    EXPECT_GT(bledy[0].size(),
              QString::fromUtf8("Nie można zapisać wykresu do pliku „”: .").size() + sciezka.size())
        << "the box gives no reason";

    // Without the limit the same save writes the picture.
    bledy.clear();
    EXPECT_TRUE(ZapiszWykres(sciezka, stan));
    EXPECT_TRUE(bledy.empty());
    EXPECT_EQ(QImage(sciezka).convertToFormat(QImage::Format_RGB32), obraz);
    UstawOknoBledu({});
}

TEST(ZapisWykresu, TheFileHoldsTheChosenFormat) {
    Aplikacja();
    QTemporaryDir katalog;
    QImage obraz(120, 90, QImage::Format_RGB32);
    Rysunek rysunek;
    const Przedzialy p{-2, 3, -1, 4};
    WypelnijTlo(obraz, kTlo, &rysunek);
    RysujOsieNa(obraz, p, Qt::green, &rysunek);
    RysujKrzywaNa(obraz, p, "x^2", Qt::black, &rysunek);
    const StanWykresu stan{obraz, rysunek, p, QStringLiteral("X ^ 2")};
    auto czytaj = [&](const QString& nazwa) {
        QFile f(katalog.filePath(nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(ZapiszWykres(katalog.filePath(QStringLiteral("a")), stan));
    EXPECT_EQ(QImageReader(katalog.filePath(QStringLiteral("a.png"))).format(), "png");
    ASSERT_TRUE(ZapiszWykres(katalog.filePath(QStringLiteral("b.svg")), stan));
    EXPECT_EQ(Przeczytaj(czytaj(QStringLiteral("b.svg"))).sciezki.size(), 2u);
    ASSERT_TRUE(ZapiszWykres(katalog.filePath(QStringLiteral("c.csv")), stan));
    const std::string tabela = ValueTable(-2, 3, 120, "x^2");
    EXPECT_EQ(czytaj(QStringLiteral("c.csv")).toStdString(), tabela);
    EXPECT_EQ(std::count(tabela.begin(), tabela.end(), '\n'), 120);
}

TEST(SchowekWykresu, OffersThePictureAsPngAndTheTableAsText) {
    Aplikacja();
    QImage obraz(64, 48, QImage::Format_RGB32);
    Rysunek rysunek;
    const Przedzialy p{-1, 1, -1, 1};
    WypelnijTlo(obraz, kTlo, &rysunek);
    RysujKrzywaNa(obraz, p, "sin(x*90)", Qt::red, &rysunek);
    KopiujWykres({obraz, rysunek, p, QStringLiteral("sin(x*90)")});
    const QMimeData* dane = QApplication::clipboard()->mimeData();
    ASSERT_NE(dane, nullptr);
    ASSERT_TRUE(dane->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(QImage::fromData(dane->data(QStringLiteral("image/png")), "png")
                  .convertToFormat(QImage::Format_RGB32),
              obraz);
    ASSERT_TRUE(dane->hasText());
    EXPECT_EQ(dane->text().toStdString(), ValueTable(-1, 1, 64, "sin(x*90)"));
}

} // namespace
