#include "plot_drawing.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"

namespace plotnik {
namespace {

QPen Pioro(const QColor& kolor) {
    // One device pixel whatever the picture's ratio, both ends drawn.
    QPen pen(kolor, 0, Qt::SolidLine, Qt::SquareCap);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

QImage NowyObraz(QSize logiczny, double r) {
    r = std::max(r, 1.0);
    const QSize urzadzenie(static_cast<int>(std::ceil(logiczny.width() * r)),
                           static_cast<int>(std::ceil(logiczny.height() * r)));
    QImage obraz(urzadzenie, QImage::Format_RGB32);
    obraz.setDevicePixelRatio(r);
    return obraz;
}

QSize RozmiarLogiczny(const QImage& obraz) {
    const double r = obraz.devicePixelRatio();
    if (r == 1) return obraz.size();
    // ceil(r * W) / r lies in [W, W + 1/r); the small margin absorbs the
    // division's rounding when r * W is whole.
    auto logiczne = [r](int urzadzenie) { return static_cast<int>(std::floor(urzadzenie / r + 1e-9)); };
    return {logiczne(obraz.width()), logiczne(obraz.height())};
}

void WypelnijTlo(QImage& obraz, const QColor& tlo, Rysunek* zapis) {
    obraz.fill(tlo);
    if (zapis) {
        zapis->rozmiar = RozmiarLogiczny(obraz);
        zapis->tlo = tlo.rgb();
        zapis->wypelniony = true;
        zapis->warstwy.clear();
    }
}

void RysujOsieNa(QImage& obraz, const Przedzialy& p, const QColor& kolor, Rysunek* zapis) {
    const QSize rozmiar = RozmiarLogiczny(obraz);
    const int W = rozmiar.width(), H = rozmiar.height();
    if (W <= 0 || H <= 0) return;
    OsieNaRysunku osie;
    osie.kolor = kolor.rgb();
    if (const auto kolumna = KolumnaOsiY(p, W); kolumna && *kolumna >= 0 && *kolumna < W)
        osie.kolumna = *kolumna;
    if (const auto wiersz = WierszOsiX(p, H); wiersz && *wiersz >= 0 && *wiersz < H) osie.wiersz = *wiersz;
    QPainter painter(&obraz);
    painter.setPen(Pioro(kolor));
    if (osie.kolumna) painter.drawLine(*osie.kolumna, 0, *osie.kolumna, H);
    if (osie.wiersz) painter.drawLine(0, *osie.wiersz, W, *osie.wiersz);
    if (zapis) zapis->warstwy.emplace_back(osie);
}

void RysujKrzywaNa(QImage& obraz, const Przedzialy& p, std::string_view F, const QColor& kolor,
                   Rysunek* zapis) {
    const QSize rozmiar = RozmiarLogiczny(obraz);
    const int W = rozmiar.width(), H = rozmiar.height();
    if (W <= 0 || H <= 0) return;
    // The mappings divide by both ranges.
    if (p.Xmax == p.Xmin || p.Ymax == p.Ymin) throw EZeroDivide();

    const ValueRows rows(p, H);
    PlotColumns columns(p.Xmin, p.Xmax, W);

    QPainter painter(&obraz);
    painter.setPen(Pioro(kolor));
    // The points of the current pen-down run, drawn as one polyline when the
    // pen goes up, at the end, or when a fault ends the drawing.
    std::vector<QPoint> przebieg;
    przebieg.reserve(static_cast<std::size_t>(W));
    auto narysuj = [&] {
        if (przebieg.size() >= 2) painter.drawPolyline(przebieg.data(), static_cast<int>(przebieg.size()));
        przebieg.clear();
    };
    struct NaKoniec {
        decltype(narysuj)& f;
        ~NaKoniec() { f(); }
    } naKoniec{narysuj};

    std::vector<Przebieg>* przebiegi = nullptr;
    if (zapis) {
        KrzywaNaRysunku krzywa;
        krzywa.function = F;
        krzywa.przedzialy = p;
        krzywa.jednostkaKata = TrybKata;
        krzywa.kolor = kolor.rgb();
        przebiegi = &std::get<KrzywaNaRysunku>(zapis->warstwy.emplace_back(std::move(krzywa))).przebiegi;
    }

    for (int c = 0; c < W; ++c) {
        const double y = static_cast<double>(columns.Value(F, c));
        if (std::isnan(y)) {
            // Pen up: the next value starts afresh.
            narysuj();
            continue;
        }
        const std::int32_t wiersz = rows.row(y);
        if (przebiegi) {
            if (przebieg.empty()) {
                // Room for the rest of the columns: one allocation per run.
                przebiegi->push_back({c, {}});
                przebiegi->back().wiersze.reserve(static_cast<std::size_t>(W - c));
            }
            przebiegi->back().wiersze.push_back(wiersz);
        }
        przebieg.emplace_back(c, wiersz);
    }
}

} // namespace plotnik
