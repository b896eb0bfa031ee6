// The error box through which every failure that ends an event reaches the
// user, and the math library's range-error box. No box is opened while the
// plot's picture is being drawn: boxes raised meanwhile wait until the
// drawing is over. Tests put a collector in place of the modal boxes.
#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace plotnik {

// The box text for a failure's message: a "." is added when the message's
// last character sorts above ".".
QString ErrorText(const QString& message);

// Shows one box: its caption and its text.
using ErrorDisplay = std::function<void(const QString& title, const QString& text)>;

// Replaces the modal box (an empty function puts the modal box back).
void SetErrorDisplay(ErrorDisplay window);

// The error box: caption "Plotnik", the error icon, OK, modal to the application.
void ShowError(const QString& message);

// The math library's own report of a sinh or cosh range error, captioned
// with the program's file name; the message is shown as it is.
void ShowRangeError(const QString& message);

// Routes the engine's range-error reports to ShowRangeError.
void ConnectRangeErrors();

// The message of the exception being handled, as the error box shows it
// (before the period rule): the program's own failures carry theirs (in
// Windows-1250), any other has none. Only inside a catch block.
QString CurrentExceptionMessage();

// The error box for the exception being handled. Only inside a catch block.
void ReportCurrentException() noexcept;

// Runs one handler at the edge of a Qt frame (a slot, an event handler or
// filter, a callback): a failure ends the handler and is shown in the error
// box, and never unwinds through Qt's frames, which are built without
// cleanup for exceptions. True when the handler ran to its end.
template <class Handler> bool CatchAtEdge(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

// While one exists the picture is being drawn. Boxes raised meanwhile wait,
// a range-error message once per drawing however often it comes; when the
// last one ends, they are shown after the current event, in the order they
// arose. A box shown at once shows the waiting ones first. Boxes never pile
// up: one raised while another is open is shown after that one closes.
class DrawingInProgress {
  public:
    DrawingInProgress();
    ~DrawingInProgress();
    DrawingInProgress(const DrawingInProgress&) = delete;
    DrawingInProgress& operator=(const DrawingInProgress&) = delete;

    // True while a drawing is in progress.
    static bool active();
};

} // namespace plotnik
