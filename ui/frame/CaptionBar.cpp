#include "CaptionBar.h"

#include "SystemDrag.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace {

// The title in the window's font, bold, as captions commonly are.
QFont titleFont(const QWidget* caption) {
    QFont font = caption->font();
    font.setBold(true);
    return font;
}

// Clears what the style paints outside the rounded outline of its title bar, in both top
// corners: some styles (Fusion) fill the bar's whole rectangle and draw the outline's rounded
// corners inside it, so that a few pixels of the fill stand outside the shape. Cleared, they
// show what lies under the bar, the frame. The outline's colour is that of the bar's top edge
// at its middle; a row is cleared from its end up to the outline, down to the first row that
// starts with it. Where no such outline is found near an end the style drew none: nothing is
// cleared there.
void clearOutsideCorners(QImage& bar) {
    const int width = bar.width();
    const QRgb outline = bar.pixel(width / 2, 0);
    if (qAlpha(outline) == 0)
        return;
    const int reach = qMin(width / 4, bar.height() / 2);
    for (const bool left : {true, false}) {
        const auto column = [&](int i) { return left ? i : width - 1 - i; };
        for (int y = 0; y < reach; ++y) {
            int x = 0;
            while (x < reach && bar.pixel(column(x), y) != outline)
                ++x;
            if (x == 0 || x == reach)
                break;
            for (int i = 0; i < x; ++i)
                bar.setPixel(column(i), y, qRgba(0, 0, 0, 0));
        }
    }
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

int CaptionBar::titleWidth() const {
    QStyleOptionTitleBar option = styleOption();
    const int height = barHeight();
    const int advance = option.fontMetrics.horizontalAdvance(option.text);
    // The style's margins round its label, measured on a bar wide enough for any of them.
    option.rect = QRect(0, 0, 4 * (advance + height), height);
    const QRect label =
        style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, this);
    // Half the bar's height clear on each side of the title, as a style keeps some room clear
    // round a title it centres, and shortens the title within it.
    return option.rect.width() - label.width() + advance + height;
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
    StartSystemDrag(window(), *event, {});
}

void CaptionBar::paintEvent(QPaintEvent*) {
    // Drawn in device pixels, whose corners are the ones seen.
    const qreal ratio = devicePixelRatioF();
    QImage bar(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    bar.setDevicePixelRatio(ratio);
    bar.fill(Qt::transparent);
    {
        QPainter painter(&bar);
        painter.setFont(titleFont(this));
        const QStyleOptionTitleBar option = styleOption();
        style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
    }
    clearOutsideCorners(bar);
    QPainter(this).drawImage(QPoint(), bar);
}
