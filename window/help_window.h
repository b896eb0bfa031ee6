// The help window: a small fixed-size modal window opened by F1.
#pragma once

#include <QDialog>

class QLabel;

class TFormPomoc : public QDialog {
    Q_OBJECT

  public:
    explicit TFormPomoc(QWidget* owner = nullptr);

    // Esc (code 27) ends the modal loop with "cancel"; every other key
    // character is ignored.
    void FormKeyPress(int key);

    QLabel* Label1 = nullptr; // operators and their precedence classes
    QLabel* Label2 = nullptr; // functions
    QLabel* Label3 = nullptr; // angle units, constants, how x is entered
    QLabel* Label4 = nullptr; // keys of the main window

    static constexpr int kWidth = 366; // client area, fixed
    static constexpr int kHeight = 333;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLabels();
    int LayOutLabels(); // returns the bottom of the last label
};

// The open help window, null while it is closed.
extern TFormPomoc* FormPomoc;
