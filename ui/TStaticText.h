#pragma once

#include <QLabel>

// A caption: sized to its text, never a tab stop and never focused by Tab or the mouse, yet
// a windowed control that the arrow keys visit; it shows no mark while it has the focus.
class TStaticText : public QLabel {
    Q_OBJECT

  public:
    explicit TStaticText(QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
