#pragma once

#include <QWidget>

class QStyleOptionTitleBar;

// The caption bar the window draws itself, since the window manager draws none: the window's
// title and nothing else (no icon, no button), in the style's own title-bar look, active or
// inactive as the window is. A drag on it moves the window through the window manager, so
// that its snapping and edge rules apply; a double-click or a right-click does nothing. It
// takes no focus, and the window leaves it out of its accessibility tree, as a window
// manager's caption is: the window's own name is the title.
class CaptionBar : public QWidget {
    Q_OBJECT

  public:
    explicit CaptionBar(QWidget* window);

    // The height the style gives a title bar in the window's font.
    int barHeight() const;
    // The narrowest the bar shows the whole title at, in the window's font.
    int titleWidth() const;

  protected:
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QStyleOptionTitleBar styleOption() const;
};
