#include "plot_export.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeData>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <variant>

#include "engine/faults.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "plot_drawing.h"
#include "text_codec.h"

namespace plotnik {
namespace {

QString Kolor(QRgb rgb) {
    return QColor::fromRgb(rgb).name(QColor::HexRgb);
}

// v + 0.5 written exactly: the centre of pixel v.
QString Srodek(std::int64_t v) {
    if (v >= 0) return QString::number(v) + QStringLiteral(".5");
    return QLatin1Char('-') + QString::number(-(v + 1)) + QStringLiteral(".5");
}

QString Punkt(std::int64_t x, std::int64_t y) {
    return Srodek(x) + QLatin1Char(' ') + Srodek(y);
}

QString Liczba(double v) {
    return QString::fromLatin1(FloatToStr(v));
}

QString NazwaJednostki(int tryb) {
    static const char* const nazwy[] = {"stopnie", "radiany", "gradusy", "cykle"};
    return tryb >= 0 && tryb < 4 ? QString::fromLatin1(nazwy[tryb]) : QString::number(tryb);
}

// Lines as the pen draws them: one pixel wide, square ends, no smoothing.
void Kreska(QXmlStreamWriter& xml, QRgb kolor) {
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("stroke"), Kolor(kolor));
    xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("square"));
    xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("bevel"));
}

void Osie(QXmlStreamWriter& xml, const OsieNaRysunku& osie, QSize rozmiar) {
    QString d;
    // As on the picture: from the first row or column to one past the last.
    if (osie.kolumna)
        d += QStringLiteral("M") + Punkt(*osie.kolumna, 0) + QStringLiteral("V") + Srodek(rozmiar.height());
    if (osie.wiersz)
        d += QStringLiteral("M") + Punkt(0, *osie.wiersz) + QStringLiteral("H") + Srodek(rozmiar.width());
    xml.writeStartElement(QStringLiteral("path"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("osie"));
    xml.writeAttribute(QStringLiteral("d"), d);
    Kreska(xml, osie.kolor);
    xml.writeEndElement();
}

void Krzywa(QXmlStreamWriter& xml, const KrzywaNaRysunku& krzywa) {
    QString d;
    for (const Przebieg& p : krzywa.przebiegi) {
        // A lone point draws nothing on the picture either.
        if (p.wiersze.size() < 2) continue;
        std::int64_t c = p.kolumna;
        d += QStringLiteral("M") + Punkt(c, p.wiersze.front()) + QStringLiteral("L");
        for (std::size_t i = 1; i < p.wiersze.size(); ++i) {
            if (i > 1) d += QLatin1Char(' ');
            d += Punkt(++c, p.wiersze[i]);
        }
    }
    xml.writeStartElement(QStringLiteral("path"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("krzywa"));
    xml.writeAttribute(QStringLiteral("d"), d);
    Kreska(xml, krzywa.kolor);
    const Przedzialy& g = krzywa.przedzialy;
    xml.writeTextElement(QStringLiteral("title"),
                         QStringLiteral("f(x)=%1; x od %2 do %3, y od %4 do %5; %6")
                             .arg(ZCp1250(krzywa.function), Liczba(g.Xmin), Liczba(g.Xmax), Liczba(g.Ymin),
                                  Liczba(g.Ymax), NazwaJednostki(krzywa.jednostkaKata)));
    xml.writeEndElement();
}

} // namespace

std::optional<FormatWykresu> FormatPliku(const QString& nazwa) {
    const QString rozszerzenie = QFileInfo(nazwa).suffix().toLower();
    if (rozszerzenie == QLatin1String("png")) return FormatWykresu::Png;
    if (rozszerzenie == QLatin1String("svg")) return FormatWykresu::Svg;
    if (rozszerzenie == QLatin1String("csv")) return FormatWykresu::Csv;
    return std::nullopt;
}

QString NazwaPliku(const QString& nazwa) {
    if (FormatPliku(nazwa)) return nazwa;
    // "wykres." means no extension, not an empty one.
    return nazwa + (nazwa.endsWith(QLatin1Char('.')) ? QStringLiteral("png") : QStringLiteral(".png"));
}

QByteArray ObrazPng(const QImage& obraz) {
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    QImageWriter zapis(&bufor, "png");
    if (!zapis.write(obraz))
        throw Exception(DoCp1250(QStringLiteral("Nie można zakodować obrazu PNG: ") + zapis.errorString()));
    return dane;
}

QByteArray RysunekSvg(const Rysunek& rysunek) {
    QByteArray dane;
    QXmlStreamWriter xml(&dane);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    const QString w = QString::number(rysunek.rozmiar.width());
    const QString h = QString::number(rysunek.rozmiar.height());
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), w + QStringLiteral("px"));
    xml.writeAttribute(QStringLiteral("height"), h + QStringLiteral("px"));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(w, h));
    // Lines on whole pixels, as the picture has them.
    xml.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Plotnik"));
    if (rysunek.wypelniony) {
        xml.writeStartElement(QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("tlo"));
        xml.writeAttribute(QStringLiteral("width"), w);
        xml.writeAttribute(QStringLiteral("height"), h);
        xml.writeAttribute(QStringLiteral("fill"), Kolor(rysunek.tlo));
        xml.writeEndElement();
    }
    for (const auto& warstwa : rysunek.warstwy) {
        if (const auto* osie = std::get_if<OsieNaRysunku>(&warstwa)) {
            Osie(xml, *osie, rysunek.rozmiar);
        } else {
            Krzywa(xml, std::get<KrzywaNaRysunku>(warstwa));
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return dane;
}

QString TabelaWykresu(const Przedzialy& p, int width, const QString& f) {
    if (width <= 0) return {};
    // Evaluated column by column as a curve is drawn, so reported as one:
    // a range error that many columns raise is one box, after the table.
    TrwaRysowanie jakRysowanie;
    return ZCp1250(ValueTable(p.Xmin, p.Xmax, width, DoCp1250(f)));
}

std::optional<QString> ZapiszPlik(const QString& sciezka, const QByteArray& dane) {
    QSaveFile plik(sciezka);
    // Unbuffered and written to the end: a short write (a full disk, a size
    // limit) is then seen here, where a buffered flush lets it pass.
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return plik.errorString();
    for (qint64 zapisane = 0; zapisane < dane.size();) {
        const qint64 n = plik.write(dane.constData() + zapisane, dane.size() - zapisane);
        if (n <= 0) {
            const QString powod = plik.errorString();
            plik.cancelWriting();
            return powod;
        }
        zapisane += n;
    }
    if (!plik.commit()) return plik.errorString();
    return std::nullopt;
}

QByteArray DaneWykresu(FormatWykresu format, const StanWykresu& stan) {
    switch (format) {
    case FormatWykresu::Png:
        return ObrazPng(stan.obraz);
    case FormatWykresu::Svg:
        return RysunekSvg(stan.rysunek);
    case FormatWykresu::Csv:
        return TabelaWykresu(stan.przedzialy, RozmiarLogiczny(stan.obraz).width(), stan.function).toUtf8();
    }
    return {};
}

bool ZapiszWykres(const QString& nazwa, const StanWykresu& stan) {
    const QString sciezka = NazwaPliku(nazwa);
    const std::optional<QString> blad = ZapiszPlik(sciezka, DaneWykresu(*FormatPliku(sciezka), stan));
    if (blad) {
        PokazBlad(QString::fromUtf8("Nie można zapisać wykresu do pliku „%1”: %2")
                      .arg(QDir::toNativeSeparators(sciezka), *blad));
    }
    return !blad;
}

QMimeData* DaneSchowka(const StanWykresu& stan) {
    auto* dane = new QMimeData;
    // The table first: should it fail, nothing half-made is left behind.
    try {
        dane->setText(TabelaWykresu(stan.przedzialy, RozmiarLogiczny(stan.obraz).width(), stan.function));
        dane->setData(QStringLiteral("image/png"), ObrazPng(stan.obraz));
    } catch (...) {
        delete dane;
        throw;
    }
    dane->setImageData(stan.obraz);
    return dane;
}

void KopiujWykres(const StanWykresu& stan) {
    QApplication::clipboard()->setMimeData(DaneSchowka(stan));
}

std::optional<QString> WybierzPlikWykresu(QWidget* rodzic) {
    QFileDialog okno(rodzic, QStringLiteral("Zapisz wykres"), QDir::currentPath());
    okno.setAcceptMode(QFileDialog::AcceptSave);
    okno.setFileMode(QFileDialog::AnyFile);
    okno.setNameFilters({QStringLiteral("Obraz PNG (*.png)"), QStringLiteral("Rysunek SVG (*.svg)"),
                         QString::fromUtf8("Tabela wartości CSV (*.csv)")});
    okno.setDefaultSuffix(QStringLiteral("png"));
    okno.selectFile(QStringLiteral("wykres.png"));
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty()) return std::nullopt;
    return NazwaPliku(okno.selectedFiles().constFirst());
}

} // namespace plotnik
