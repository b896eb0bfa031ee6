#include "error_display.h"

#include <QApplication>
#include <QFileInfo>
#include <QList>
#include <QMessageBox>
#include <QMetaObject>
#include <QSet>
#include <QWidget>

#include <new>

#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/text_rules.h"
#include "text_codec.h"

namespace plotnik {
namespace {

OknoBledu& Okno() {
    static OknoBledu window;
    return window;
}

struct Pudelko {
    QString tytul;
    QString text;
};

// Boxes held back by drawings.
struct Wstrzymane {
    int rysowania = 0;
    // The range-error messages the current drawing has queued already.
    QSet<QString> zakresuWTymRysowaniu;
    QList<Pudelko> czekajace;
    bool zaplanowane = false;
    bool pokazywane = false;
};

Wstrzymane& Stan() {
    static Wstrzymane state;
    return state;
}

void Pokaz(const Pudelko& p) {
    // A failure during a drag must not leave the mouse captured.
    if (QWidget* chwyt = QWidget::mouseGrabber()) chwyt->releaseMouse();
    if (Okno()) {
        Okno()(p.tytul, p.text);
        return;
    }
    QWidget* aktywne = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, p.tytul, p.text, QMessageBox::Ok, aktywne);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (aktywne) aktywne->activateWindow();
}

// Shows the waiting boxes unless a drawing is in progress or a box is open
// already. A box's own loop may run another drawing or raise another box;
// what that adds is shown by this same loop, after the box is closed.
void PokazCzekajace() {
    Wstrzymane& s = Stan();
    if (s.rysowania > 0 || s.pokazywane) return;
    s.pokazywane = true;
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{s.pokazywane};
    while (!s.czekajace.isEmpty() && s.rysowania == 0)
        Pokaz(s.czekajace.takeFirst());
}

void Zaplanuj() {
    Wstrzymane& s = Stan();
    if (s.zaplanowane || s.czekajace.isEmpty()) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    s.zaplanowane = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            Stan().zaplanowane = false;
            PokazCzekajace();
        },
        Qt::QueuedConnection);
}

// Outside a drawing a box is shown now, after any still waiting; and one at
// a time: a box raised while another is open (from its loop) follows it.
void PokazLubWstrzymaj(Pudelko p) {
    Wstrzymane& s = Stan();
    s.czekajace.append(std::move(p));
    PokazCzekajace();
}

QString TytulBleduZakresu() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

QString TekstBledu(const QString& message) {
    if (!message.isEmpty() && NeedsPeriod(message.back().unicode())) return message + QLatin1Char('.');
    return message;
}

void UstawOknoBledu(OknoBledu window) {
    Okno() = std::move(window);
}

void PokazBlad(const QString& message) {
    PokazLubWstrzymaj({QStringLiteral("Plotnik"), TekstBledu(message)});
}

void PokazBladZakresu(const QString& message) {
    Wstrzymane& s = Stan();
    if (s.rysowania > 0) {
        if (s.zakresuWTymRysowaniu.contains(message)) return;
        s.zakresuWTymRysowaniu.insert(message);
    }
    PokazLubWstrzymaj({TytulBleduZakresu(), message});
}

void PolaczBledyZakresu() {
    SetRangeErrorHandler(
        [](const std::string& message) { PokazBladZakresu(QString::fromLatin1(message)); });
}

QString KomunikatBiezacegoWyjatku() {
    try {
        throw;
    } catch (const Exception& e) {
        return ZCp1250(e.message());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (...) {
        return QString();
    }
}

void ZglosBiezacyWyjatek() noexcept {
    PokazBlad(KomunikatBiezacegoWyjatku());
}

TrwaRysowanie::TrwaRysowanie() {
    ++Stan().rysowania;
}

TrwaRysowanie::~TrwaRysowanie() {
    Wstrzymane& s = Stan();
    if (--s.rysowania > 0) return;
    s.zakresuWTymRysowaniu.clear();
    Zaplanuj();
}

bool TrwaRysowanie::trwa() {
    return Stan().rysowania > 0;
}

} // namespace plotnik
