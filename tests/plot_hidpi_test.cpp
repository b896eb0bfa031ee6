// The plot on a scaled screen: the picture holds r x r device pixels per
// logical one, the samples stay one per logical column at the same points,
// and the lines through them are one device pixel wide.
#include <gtest/gtest.h>

#include <QImage>

#include "plot_drawing.h"
#include "plot_mapping.h"

namespace {

const QRgb kCzarny = 0xFF000000, kZielony = 0xFF008000, kBialy = 0xFFFFFFFF;

int IleWKolumnie(const QImage& obraz, int x, QRgb kolor) {
    int ile = 0;
    for (int y = 0; y < obraz.height(); ++y)
        ile += obraz.pixel(x, y) == kolor;
    return ile;
}

int IleWWierszu(const QImage& obraz, int y, QRgb kolor) {
    int ile = 0;
    for (int x = 0; x < obraz.width(); ++x)
        ile += obraz.pixel(x, y) == kolor;
    return ile;
}

TEST(ObrazHiDpi, SizeForARatioAndBack) {
    const struct {
        QSize logiczny;
        double r;
        QSize urzadzenie;
    } przypadki[] = {
        {{331, 331}, 1, {331, 331}},    {{331, 331}, 2, {662, 662}}, {{331, 200}, 1.5, {497, 300}},
        {{331, 331}, 1.25, {414, 414}}, {{100, 7}, 3, {300, 21}},    {{331, 331}, 0.5, {331, 331}},
    };
    for (const auto& p : przypadki) {
        const QImage obraz = plotnik::NowyObraz(p.logiczny, p.r);
        EXPECT_EQ(obraz.size(), p.urzadzenie) << p.r;
        EXPECT_EQ(plotnik::RozmiarLogiczny(obraz), p.logiczny) << p.r;
    }
}

TEST(ObrazHiDpi, RatioTwoKeepsEverySampleAndDrawsOneDevicePixelLines) {
    QImage obraz = plotnik::NowyObraz({331, 331}, 2);
    ASSERT_EQ(obraz.size(), QSize(662, 662));
    plotnik::WypelnijTlo(obraz, Qt::white);
    const plotnik::Przedzialy start;
    plotnik::RysujOsieNa(obraz, start, QColor(kZielony));

    // The axes of the 331-pixel view, column 166 and row 165, each one
    // device pixel wide at the logical pixel's first device pixel.
    EXPECT_EQ(IleWKolumnie(obraz, 332, kZielony), 662);
    EXPECT_EQ(IleWWierszu(obraz, 330, kZielony), 662);
    for (int obok : {331, 333})
        EXPECT_EQ(IleWKolumnie(obraz, obok, kZielony), 1) << obok;
    for (int obok : {329, 331})
        EXPECT_EQ(IleWWierszu(obraz, obok, kZielony), 1) << obok;

    plotnik::RysujKrzywaNa(obraz, start, "x", QColor(kCzarny));
    // The curve of x: the sample of column c is row 330 - c, as on a plain
    // screen, and the line between samples is a diagonal one device pixel
    // wide, not steps of 2 x 2 blocks.
    for (int c = 0; c < 331; ++c)
        EXPECT_EQ(obraz.pixel(2 * c, 2 * (330 - c)), kCzarny) << "column " << c;
    for (int x = 0; x <= 660; ++x)
        EXPECT_EQ(IleWKolumnie(obraz, x, kCzarny), 1) << "device column " << x;
    EXPECT_EQ(IleWKolumnie(obraz, 661, kCzarny), 0);
    EXPECT_EQ(obraz.pixel(1, 659), kCzarny);
    EXPECT_EQ(obraz.pixel(1, 660), kBialy);
}

} // namespace
