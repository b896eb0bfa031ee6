// The error box through which every failure that ends an event reaches the
// user, and the math library's range-error box. Tests put a collector in
// place of the modal boxes.
#pragma once

#include <QString>

#include <functional>

namespace plotnik {

// The box text for a failure's message: a "." is added when the message's
// last character sorts above ".".
QString TekstBledu(const QString& komunikat);

// Shows one box: its caption and its text.
using OknoBledu = std::function<void(const QString& tytul, const QString& tekst)>;

// Replaces the modal box (an empty function puts the modal box back).
void UstawOknoBledu(OknoBledu okno);

// The error box: caption "Plotnik", the error icon, OK, modal to the application.
void PokazBlad(const QString& komunikat);

// The math library's own report of a sinh or cosh range error, captioned
// with the program's file name; the message is shown as it is.
void PokazBladZakresu(const QString& komunikat);

// Routes the engine's range-error reports to PokazBladZakresu.
void PolaczBledyZakresu();

// While one exists, range-error reports wait (the first of them once) until
// the last one ends, and are then shown after the current event; used while
// the plot's picture is rebuilt inside a paint.
class OdlozoneBledyZakresu {
  public:
    OdlozoneBledyZakresu();
    ~OdlozoneBledyZakresu();
    OdlozoneBledyZakresu(const OdlozoneBledyZakresu&) = delete;
    OdlozoneBledyZakresu& operator=(const OdlozoneBledyZakresu&) = delete;
};

} // namespace plotnik
