/*
 * Both kinds of box end in one function, which hands caption and text to an installed replacement
 * or else runs a modal box. Range errors can take a detour: while a depth counter is above zero,
 * the first message is kept in a static string, and the destructor that brings the counter back to
 * zero posts it to the application's event queue. Replacement, counter and kept message are
 * function-local statics shared without a lock.
 */
#include "error_display.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include "engine/functions.h"

namespace plotnik {
namespace {

OknoBledu& Okno() {
    static OknoBledu okno;
    return okno;
}

void Pokaz(QMessageBox::Icon ikona, const QString& tytul, const QString& tekst) {
    // A failure during a drag must not leave the mouse captured.
    if (QWidget* chwyt = QWidget::mouseGrabber()) chwyt->releaseMouse();
    if (Okno()) {
        Okno()(tytul, tekst);
        return;
    }
    QWidget* aktywne = QApplication::activeWindow();
    QMessageBox box(ikona, tytul, tekst, QMessageBox::Ok, aktywne);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (aktywne) aktywne->activateWindow();
}

int& GlebokoscOdlozenia() {
    static int glebokosc = 0;
    return glebokosc;
}

QString& OdlozonyKomunikat() {
    static QString komunikat;
    return komunikat;
}

} // namespace

QString TekstBledu(const QString& komunikat) {
    // Compares character codes, so a final letter or digit gets the period while ".", ")" and "!"
    // do not: "x = 5" becomes "x = 5.".
    if (!komunikat.isEmpty() && komunikat.back().unicode() > u'.') return komunikat + QLatin1Char('.');
    return komunikat;
}

void UstawOknoBledu(OknoBledu okno) {
    Okno() = std::move(okno);
}

void PokazBlad(const QString& komunikat) {
    Pokaz(QMessageBox::Critical, QStringLiteral("Plotnik"), TekstBledu(komunikat));
}

void PokazBladZakresu(const QString& komunikat) {
    if (GlebokoscOdlozenia() > 0) {
        if (OdlozonyKomunikat().isNull()) OdlozonyKomunikat() = komunikat;
        return;
    }
    const QString tytul = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    Pokaz(QMessageBox::Critical, tytul, komunikat);
}

void PolaczBledyZakresu() {
    UstawObslugeBleduZakresu(
        [](const std::string& komunikat) { PokazBladZakresu(QString::fromLatin1(komunikat)); });
}

OdlozoneBledyZakresu::OdlozoneBledyZakresu() {
    ++GlebokoscOdlozenia();
}

OdlozoneBledyZakresu::~OdlozoneBledyZakresu() {
    if (--GlebokoscOdlozenia() > 0 || OdlozonyKomunikat().isNull()) return;
    const QString komunikat = OdlozonyKomunikat();
    // Emptied before posting, so the next group of deferred reports finds the slot free.
    OdlozonyKomunikat() = QString();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [komunikat] { PokazBladZakresu(komunikat); }, Qt::QueuedConnection);
}

} // namespace plotnik
