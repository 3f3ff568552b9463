#include "CaptionBar.h"

#include <QMouseEvent>
#include <QStyleOptionTitleBar>
#include <QStylePainter>
#include <QWindow>

namespace {

// The title in the window's font, bold, as captions commonly are.
QFont titleFont(const QWidget* caption) {
    QFont font = caption->font();
    font.setBold(true);
    return font;
}

} // namespace

CaptionBar::CaptionBar(QWidget* window) : QWidget(window) {
    setFocusPolicy(Qt::NoFocus);
    // There is no window menu to open.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The window shows resize cursors on its border; the caption keeps the arrow.
    setCursor(Qt::ArrowCursor);
}

int CaptionBar::barHeight() const {
    const QStyleOptionTitleBar option = styleOption();
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
}

QStyleOptionTitleBar CaptionBar::styleOption() const {
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.fontMetrics = QFontMetrics(titleFont(this));
    option.text = window()->windowTitle();
    // The title alone: without the window-menu hint the style draws no icon, and without
    // the button hints and sub-controls no button.
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
    option.subControls = QStyle::SC_TitleBarLabel;
    const bool active = window()->isActiveWindow();
    option.state.setFlag(QStyle::State_Active, active);
    option.titleBarState = active ? int(QStyle::State_Active) : 0;
    option.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
    return option;
}

void CaptionBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Nothing maximizes the window.
    event->accept();
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setFont(titleFont(this));
    painter.drawComplexControl(QStyle::CC_TitleBar, styleOption());
}
