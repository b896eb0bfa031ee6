#include "help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>

#include "keys.h"
#include "window_placement.h"

TFormPomoc* FormPomoc = nullptr;

namespace {

constexpr int kMargin = 8;
constexpr int kSpacing = 4; // between two labels

// The four sections of the help, as rich text. Expressions are written as
// the user types them, so plain ASCII operators.
const char* const kOperators =
    "<b>Działania</b> – wyższa klasa wiąże mocniej, równe liczone od lewej:"
    "<table cellspacing=0 cellpadding=0>"
    "<tr><td>7&nbsp;</td><td>a^b potęga; a v b pierwiastek stopnia a z b (3v8 = 2)</td></tr>"
    "<tr><td>6</td><td>a*b, a/b, a mod b (reszta z dzielenia)</td></tr>"
    "<tr><td>5</td><td>a log b – logarytm z b o podstawie a (2log8 = 3)</td></tr>"
    "<tr><td>4</td><td>a los b – losowa liczba całkowita od a do b; "
    "a gaus b – losowa o rozkładzie normalnym, średnia a, odchylenie b</td></tr>"
    "<tr><td>3</td><td>a hyp b, a odl b – pierwiastek z a²+b²</td></tr>"
    "<tr><td>2</td><td>a min b, a maks b</td></tr>"
    "<tr><td>1</td><td>a+b, a-b</td></tr>"
    "</table>";

const char* const kFunctions =
    "<b>Funkcje</b> (klasa 100) wiążą najmocniej: sin30^2 = (sin30)^2<br>"
    "sin, cos, tan=tg, cot=ctg, asin, acos, atan=atg, acot=actg; "
    "hsin, hcos, htan=htg, hcot=hctg, hasin, hacos, hatan=hatg, hacot=hactg – hiperboliczne; "
    "abs; sqr – pierwiastek kwadratowy; znak=sign; ln; int – część "
    "całkowita; pod, nad – w dół, w górę do całkowitej; 5! lub !5 – silnia";

const char* const kAnglesAndUsage =
    "<b>Kąty</b> (F2): stopnie, radiany, gradusy, cykle. <b>Stałe</b>: pi, le (e).<br>"
    "W polu f(x)= wpisz funkcję x, np. 2*sin(x); w polu x = liczbę lub "
    "wyrażenie, np. pi/4, albo kliknij wykres. Enter liczy i rysuje.<br>"
    "Uwaga: 2*-3 daje -3 (pisz 2*(-3)); 2pi daje 2+pi (pisz 2*pi).";

// The window's keys and the plot's menu as the key table lists them, then
// the plot's own keys, which no other control has.
QString KeysText() {
    return QStringLiteral("<b>Klawisze</b>: ") + plotnik::KeysHelp() +
           QString::fromUtf8("; menu wykresu (prawy przycisk): ") + plotnik::PlotMenuHelp() +
           QString::fromUtf8(". <b>Na wykresie</b> (po kliknięciu): ←, → – punkt o kolumnę, "
                             "Shift+←, Shift+→ – o 10, Home, End – pierwsza, ostatnia kolumna; "
                             "kółko myszy – przybliż, oddal wokół kursora.");
}

} // namespace

TFormPomoc::TFormPomoc(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Pomoc"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // "MS Sans Serif" does not exist here; Liberation Sans has its metrics.
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    setFont(font);

    setWindowIcon(owner ? owner->window()->windowIcon() : QApplication::windowIcon());
    setFocusPolicy(Qt::StrongFocus);

    CreateLabels();

    // A main window closed from outside (session end, a signal) takes the
    // help window with it, so the program can end.
    if (owner) owner->window()->installEventFilter(this);
}

void TFormPomoc::CreateLabels() {
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    const QString texts[] = {QString::fromUtf8(kOperators), QString::fromUtf8(kFunctions),
                             QString::fromUtf8(kAnglesAndUsage), KeysText()};
    const char* const names[] = {"Label1", "Label2", "Label3", "Label4"};

    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(texts[i], this);
        label->setObjectName(QLatin1String(names[i]));
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setFocusPolicy(Qt::NoFocus);
        *labels[i] = label;
    }
    LayOutLabels();
    // A wider substitute font must not push the last lines out of the
    // fixed window: step the size down until everything fits.
    while (LayOutLabels() > kHeight - kMargin && font().pixelSize() > 8) {
        QFont smaller = font();
        smaller.setPixelSize(font().pixelSize() - 1);
        setFont(smaller);
    }
}

int TFormPomoc::LayOutLabels() {
    // Lines wrap at the window's width; each label's height follows its text.
    const int width = kWidth - 2 * kMargin;
    int top = kMargin;
    for (QLabel* label : {Label1, Label2, Label3, Label4}) {
        label->setGeometry(kMargin, top, width, label->heightForWidth(width));
        top += label->height() + kSpacing;
    }
    return top - kSpacing;
}

void TFormPomoc::FormKeyPress(int key) {
    if (key == 27) reject();
}

void TFormPomoc::keyPressEvent(QKeyEvent* event) {
    int key = 0;
    if (event->key() == Qt::Key_Escape)
        key = 27;
    else if (!event->text().isEmpty())
        key = event->text().at(0).unicode();
    FormKeyPress(key);
    // Enter and the rest stop here: the dialog has no default button to press.
    event->accept();
}

void TFormPomoc::showEvent(QShowEvent* event) {
    plotnik::PlaceOverOwner(this);
    QDialog::showEvent(event);
}

bool TFormPomoc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && isVisible()) reject();
    return QDialog::eventFilter(watched, event);
}
