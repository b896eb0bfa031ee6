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
#include "window_placement.h"

namespace plotnik {
namespace {

ErrorDisplay& Display() {
    static ErrorDisplay window;
    return window;
}

struct Box {
    QString title;
    QString text;
};

// Boxes held back by drawings.
struct Deferred {
    int drawings = 0;
    // The range-error messages the current drawing has queued already.
    QSet<QString> rangeInThisDrawing;
    QList<Box> waiting;
    bool scheduled = false;
    bool showing = false;
};

Deferred& State() {
    static Deferred state;
    return state;
}

void Show(const Box& p) {
    // A failure during a drag must not leave the mouse captured.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (Display()) {
        Display()(p.title, p.text);
        return;
    }
    QWidget* activeWindow = QApplication::activeWindow();
    PlacedOverOwner<QMessageBox> box(QMessageBox::Critical, p.title, p.text, QMessageBox::Ok, activeWindow);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (activeWindow) activeWindow->activateWindow();
}

// Shows the waiting boxes unless a drawing is in progress or a box is open
// already. A box's own loop may run another drawing or raise another box;
// what that adds is shown by this same loop, after the box is closed.
void ShowWaiting() {
    Deferred& s = State();
    if (s.drawings > 0 || s.showing) return;
    s.showing = true;
    struct AtEnd {
        bool& flag;
        ~AtEnd() { flag = false; }
    } atEnd{s.showing};
    while (!s.waiting.isEmpty() && s.drawings == 0)
        Show(s.waiting.takeFirst());
}

void Schedule() {
    Deferred& s = State();
    if (s.scheduled || s.waiting.isEmpty()) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    s.scheduled = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            State().scheduled = false;
            ShowWaiting();
        },
        Qt::QueuedConnection);
}

// Outside a drawing a box is shown now, after any still waiting; and one at
// a time: a box raised while another is open (from its loop) follows it.
void ShowOrDefer(Box p) {
    Deferred& s = State();
    s.waiting.append(std::move(p));
    ShowWaiting();
}

QString RangeErrorTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

QString ErrorText(const QString& message) {
    if (!message.isEmpty() && NeedsPeriod(message.back().unicode())) return message + QLatin1Char('.');
    return message;
}

void SetErrorDisplay(ErrorDisplay window) {
    Display() = std::move(window);
}

void ShowError(const QString& message) {
    ShowOrDefer({QStringLiteral("Plotnik"), ErrorText(message)});
}

void ShowRangeError(const QString& message) {
    Deferred& s = State();
    if (s.drawings > 0) {
        if (s.rangeInThisDrawing.contains(message)) return;
        s.rangeInThisDrawing.insert(message);
    }
    ShowOrDefer({RangeErrorTitle(), message});
}

void ConnectRangeErrors() {
    SetRangeErrorHandler([](const std::string& message) { ShowRangeError(QString::fromLatin1(message)); });
}

QString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return FromCp1250(e.message());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (...) {
        return QString();
    }
}

void ReportCurrentException() noexcept {
    ShowError(CurrentExceptionMessage());
}

DrawingInProgress::DrawingInProgress() {
    ++State().drawings;
}

DrawingInProgress::~DrawingInProgress() {
    Deferred& s = State();
    if (--s.drawings > 0) return;
    s.rangeInThisDrawing.clear();
    Schedule();
}

bool DrawingInProgress::active() {
    return State().drawings > 0;
}

} // namespace plotnik
