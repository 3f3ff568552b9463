#pragma once

#include <QObject>
#include <QRect>

class CaptionBar;
class QWidget;

// The frame a frameless top-level window draws round its client area, where a window manager
// would otherwise draw its own: a sizable border of the style's window-frame width, in the
// style's window-frame look, and the caption bar inside it along the top. Both are measured
// in the window's font, so they follow the screen's resolution as the window's text does;
// the client, the widget that holds the client area, gets what remains of the window.
//
// The frame lays out the caption bar and the client whenever the window is resized, and
// shows the matching resize cursor over the border, where a drag resizes the window through
// the window manager. The window keeps at least the frame's own size with the whole title on
// the caption bar and room for the client's scroll bars. Nothing on the frame maximizes the
// window, and when a window manager or compositor maximizes it or makes it full-screen (its
// own keys, its edge rules), the frame takes the window back to its normal geometry at once
// (NormalWindowState.h). Tiling to half the screen is a resize, and stays.
class WindowFrame : public QObject {
    Q_OBJECT

  public:
    // Installs itself on `window`, whose child `client` is.
    WindowFrame(QWidget* window, QWidget* client);

    CaptionBar* caption() const { return caption_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int borderWidth() const;
    // The client's place in the window at its present size.
    QRect clientRect() const;
    Qt::Edges edgesAt(const QPoint& position) const;
    void layOut();
    void paintBorder();

    QWidget* window_;
    QWidget* client_;
    CaptionBar* caption_;
};
