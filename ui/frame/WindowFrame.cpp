#include "WindowFrame.h"

#include "CaptionBar.h"
#include "NormalWindowState.h"
#include "SystemDrag.h"

#include <QMouseEvent>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QWidget>

WindowFrame::WindowFrame(QWidget* window, QWidget* client)
    : QObject(window), window_(window), client_(client), caption_(new CaptionBar(window)) {
    // The client and what it holds keep the arrow, whatever the border shows.
    client_->setCursor(Qt::ArrowCursor);
    window_->setMouseTracking(true);
    window_->installEventFilter(this);
    KeepNormalWindowState(window_);
    layOut();
}

int WindowFrame::borderWidth() const {
    QStyleOptionFrame option;
    option.initFrom(window_);
    return window_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, &option, window_);
}

QRect WindowFrame::clientRect() const {
    const int border = borderWidth();
    return window_->rect().adjusted(border, border + caption_->barHeight(), -border, -border);
}

void WindowFrame::layOut() {
    const int border = borderWidth();
    const int caption = caption_->barHeight();
    // The whole title on the caption bar, and room in the client for its scroll bars, within
    // the border.
    const QSize scrolling = client_->minimumSizeHint().expandedTo(QSize(0, 0));
    window_->setMinimumSize(2 * border + qMax(caption_->titleWidth(), scrolling.width()),
                            2 * border + caption + scrolling.height());
    caption_->setGeometry(border, border, qMax(0, window_->width() - 2 * border), caption);
    const QRect client = clientRect();
    client_->setGeometry(client.x(), client.y(), qMax(0, client.width()), qMax(0, client.height()));
}

Qt::Edges WindowFrame::edgesAt(const QPoint& position) const {
    const QRect r = window_->rect();
    const int border = borderWidth();
    const QRect inner = r.adjusted(border, border, -border, -border);
    if (!r.contains(position) || inner.contains(position))
        return {};
    Qt::Edges edges;
    if (position.x() < inner.left())
        edges |= Qt::LeftEdge;
    else if (position.x() > inner.right())
        edges |= Qt::RightEdge;
    if (position.y() < inner.top())
        edges |= Qt::TopEdge;
    else if (position.y() > inner.bottom())
        edges |= Qt::BottomEdge;
    // Along an edge, as far from a corner as the caption bar is high counts as the corner,
    // so that a border of a few pixels still has corners one can hit.
    const int corner = caption_->barHeight();
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        if (position.y() < r.top() + corner)
            edges |= Qt::TopEdge;
        else if (position.y() > r.bottom() - corner)
            edges |= Qt::BottomEdge;
    }
    if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        if (position.x() < r.left() + corner)
            edges |= Qt::LeftEdge;
        else if (position.x() > r.right() - corner)
            edges |= Qt::RightEdge;
    }
    return edges;
}

void WindowFrame::paintBorder() {
    QStylePainter painter(window_);
    QStyleOptionFrame option;
    option.initFrom(window_);
    option.lineWidth = borderWidth();
    option.midLineWidth = 1;
    painter.drawPrimitive(QStyle::PE_FrameWindow, option);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Polish:
        layOut();
        break;
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::WindowTitleChange:
        // Until the window is polished its title and font are still being set up (the
        // default font, then the form's, fitted to the screen); measuring the title at
        // each step would load faces the window never shows.
        if (window_->testAttribute(Qt::WA_WState_Polished))
            layOut();
        break;
    case QEvent::ActivationChange:
        window_->update();
        break;
    case QEvent::Paint:
        paintBorder();
        break;
    case QEvent::MouseMove: {
        const Qt::Edges edges = edgesAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
            window_->setCursor(Qt::SizeFDiagCursor);
        else if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
            window_->setCursor(Qt::SizeBDiagCursor);
        else if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
            window_->setCursor(Qt::SizeHorCursor);
        else if (edges == Qt::TopEdge || edges == Qt::BottomEdge)
            window_->setCursor(Qt::SizeVerCursor);
        else
            window_->unsetCursor();
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && edges)
            StartSystemDrag(window_, *press, edges);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        break;
    }
    return false;
}
