// The plot's keyboard trace, the wheel's notches, the zoom about a point,
// and the words an assistive tool reads for the point.
#include <gtest/gtest.h>

#include "engine/faults.h"
#include "plot_navigation.h"

namespace {

using plotnik::SladWykresu;

TEST(SladWykresu, KeysMoveTheColumnInsideThePlot) {
    constexpr int W = 331;
    const struct {
        int start; // -1: no column yet
        int klawisz;
        Qt::KeyboardModifiers mod;
        std::optional<int> wynik;
    } przypadki[] = {
        {100, Qt::Key_Left, Qt::NoModifier, 99},
        {100, Qt::Key_Right, Qt::NoModifier, 101},
        {100, Qt::Key_Left, Qt::ShiftModifier, 90},
        {100, Qt::Key_Right, Qt::ShiftModifier, 110},
        {100, Qt::Key_Right, Qt::KeypadModifier, 101},
        {100, Qt::Key_Home, Qt::NoModifier, 0},
        {100, Qt::Key_End, Qt::NoModifier, 330},
        {0, Qt::Key_Left, Qt::NoModifier, 0},
        {5, Qt::Key_Left, Qt::ShiftModifier, 0},
        {330, Qt::Key_Right, Qt::NoModifier, 330},
        {325, Qt::Key_Right, Qt::ShiftModifier, 330},
        {-1, Qt::Key_Right, Qt::NoModifier, 166},
        {-1, Qt::Key_End, Qt::NoModifier, 330},
        // Not the trace's: the column stays.
        {100, Qt::Key_Left, Qt::ControlModifier, std::nullopt},
        {100, Qt::Key_Right, Qt::AltModifier, std::nullopt},
        {100, Qt::Key_Up, Qt::NoModifier, std::nullopt},
        {100, Qt::Key_Tab, Qt::NoModifier, std::nullopt},
        {100, Qt::Key_F11, Qt::NoModifier, std::nullopt},
    };
    for (const auto& p : przypadki) {
        SladWykresu slad;
        if (p.start >= 0) slad.ustaw(p.start, W);
        EXPECT_EQ(slad.krok(p.klawisz, p.mod, W), p.wynik) << p.start << " key " << p.klawisz;
        const std::optional<int> po =
            p.wynik ? p.wynik : (p.start >= 0 ? std::optional<int>(p.start) : std::nullopt);
        EXPECT_EQ(slad.kolumna(), po) << p.start << " key " << p.klawisz;
    }
    // A click outside the plot is kept at its edge; a plot without columns
    // takes no steps.
    SladWykresu slad;
    slad.ustaw(400, W);
    EXPECT_EQ(slad.kolumna(), 330);
    slad.ustaw(-3, W);
    EXPECT_EQ(slad.kolumna(), 0);
    EXPECT_EQ(slad.krok(Qt::Key_Right, Qt::NoModifier, 0), std::nullopt);
}

TEST(ZapadkiKolka, PartialDeltasAddUpToWholeNotches) {
    plotnik::ZapadkiKolka kolko;
    EXPECT_EQ(kolko.dodaj(40), 0);
    EXPECT_EQ(kolko.dodaj(40), 0);
    EXPECT_EQ(kolko.dodaj(50), 1); // 130: one notch, 10 left
    EXPECT_EQ(kolko.dodaj(110), 1);
    EXPECT_EQ(kolko.dodaj(360), 3);
    EXPECT_EQ(kolko.dodaj(-60), 0);
    EXPECT_EQ(kolko.dodaj(-60), -1);
    EXPECT_EQ(kolko.dodaj(-250), -2); // -10 left
    EXPECT_EQ(kolko.dodaj(130), 1);
    EXPECT_EQ(kolko.dodaj(std::numeric_limits<int>::max()), std::numeric_limits<int>::max() / 120);
}

TEST(GranicaWokol, ScalesAboutThePointAndOverflowsAsTheZoomKeys) {
    EXPECT_EQ(plotnik::GranicaWokol(10, 2, 0.5), 6);
    EXPECT_EQ(plotnik::GranicaWokol(-10, 2, 0.5), -4);
    EXPECT_EQ(plotnik::GranicaWokol(-10, 2, 2), -22);
    EXPECT_EQ(plotnik::GranicaWokol(7, 7, 2), 7);
    // Computed in extended: the difference of two large doubles does not
    // overflow on the way, only a result beyond the double range does.
    EXPECT_EQ(plotnik::GranicaWokol(1e308, -1e308, 0.5), 0);
    EXPECT_THROW(plotnik::GranicaWokol(1e308, -1e308, 2), plotnik::EOverflow);
}

} // namespace
