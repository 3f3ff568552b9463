#include "TForm.h"

#include "AccessibleFactory.h"
#include "CaptionBar.h"
#include "ClickNotification.h"
#include "Failures.h"
#include "FormScaling.h"
#include "FramePlacement.h"
#include "TButton.h"
#include "UndecoratedHint.h"
#include "WindowFrame.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// To assistive technology the form is a window, named by its title. The caption bar it draws
// stands in for the window manager's, which is in no application's tree: it is left out.
class TFormAccessible : public QAccessibleWidget {
  public:
    explicit TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() - (captionIndex() >= 0 ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        const int caption = captionIndex();
        return QAccessibleWidget::child(caption >= 0 && index >= caption ? index + 1 : index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleWidget::indexOfChild(child);
        const int caption = captionIndex();
        if (caption < 0 || index < caption)
            return index;
        return index == caption ? -1 : index - 1;
    }

  private:
    int captionIndex() const {
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            if (QAccessibleInterface* child = QAccessibleWidget::child(i);
                child && qobject_cast<CaptionBar*>(child->object()))
                return i;
        }
        return -1;
    }
};

// The scrolling part of the window, inside its frame.
class ClientScroller : public QScrollArea {
  public:
    explicit ClientScroller(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Unlike a scroll area, the window takes no keys of its own: the arrows and page keys
        // that a control leaves do not scroll it.
        QWidget::keyPressEvent(event);
    }
};

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent), scroller_(new ClientScroller(this)),
      frame_(new WindowFrame(this, scroller_)) {
    InstallAccessibleInterface<TForm, TFormAccessible>();
    setFocusPolicy(Qt::NoFocus);
}

QWidget* TForm::ClientArea() const {
    return scroller_->widget();
}

void TForm::setFrameGeometry(const QRect& frame) {
    // The window's own frame is part of its geometry. A window manager that frames it all
    // the same, against its hint, does so only once the window is shown: Qt knows that frame
    // only then, and fitFrame() brings the whole back to the designed size. A screen too
    // small for the designed place, or scaled so that it is, would cut the window off.
    designFrame_ = QRect(KeptOnScreen(frame, ScreenGeometryAt(frame.topLeft())), frame.size());
    framePending_ = true;
    move(designFrame_.topLeft());
    resize(frame.size());
}

void TForm::setColor(QPalette::ColorRole role) {
    // The client area's scroller and viewport have no role of their own and paint with the
    // window's.
    setBackgroundRole(role);
}

void TForm::setPixelsPerInch(int pixelsPerInch) {
    if (pixelsPerInch == pixelsPerInch_)
        return;
    pixelsPerInch_ = pixelsPerInch;
    // Set after the font, the design's resolution fits it again.
    if (fontFitted_ && !loaded_)
        fitFont();
}

void TForm::changeEvent(QEvent* event) {
    // The description sets the window font before it makes the controls: fitted to the screen
    // there and then, the controls are made and laid out in the font they show, once.
    if (event->type() == QEvent::FontChange && !loaded_ && !fittingFont_) {
        designFont_ = font();
        fitFont();
    }
    QWidget::changeEvent(event);
}

void TForm::fitFont() {
    fittingFont_ = true;
    setFont(FontFittedToScreen(this, designFont_, pixelsPerInch_));
    fittingFont_ = false;
    fontFitted_ = true;
}

void TForm::Loaded() {
    if (!fontFitted_) {
        designFont_ = font();
        fitFont();
    }
    loaded_ = true;
    // Scaled before the scroll area takes the controls in, which polishes them: the captions
    // measure their text once, in the font they show.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != scroller_ && child != frame_->caption()) {
            ScaleControlsToFont(this, child, designFont_, pixelsPerInch_, textHeight_);
            scroller_->setWidget(child);
        }
    }
    // The captions size themselves to their text when polished, and the frame lays out its
    // caption bar round the title.
    ensurePolished();
    collectTabOrder();
    for (TButton* button : ClientArea()->findChildren<TButton*>())
        button->TakeHandlerFrom(this);

    QSize extent;
    for (QWidget* control : ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = control->geometry();
        extent = extent.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
    }
    ClientArea()->setMinimumSize(extent);
}

void TForm::collectTabOrder() {
    tabOrder_.clear();
    for (QWidget* control : ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->property("TabOrder").isValid())
            tabOrder_.append(control);
    }
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(), [](QWidget* a, QWidget* b) {
        return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
    });

    // Qt's own focus chain follows the tab stops too: it picks the focus when a window
    // is activated and orders the controls for assistive technology.
    QWidget* previous = nullptr;
    for (QWidget* control : tabOrder_) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
}

void TForm::SelectNext(QWidget* control, bool forward, bool tabStopsOnly) {
    const qsizetype count = tabOrder_.size();
    qsizetype from = tabOrder_.indexOf(control);
    if (from < 0)
        from = forward ? count - 1 : 0;
    for (qsizetype step = 1; step <= count; ++step) {
        QWidget* candidate = tabOrder_[(from + (forward ? step : count - step)) % count];
        if (!candidate->isEnabled() || !candidate->isVisibleTo(this))
            continue;
        if (tabStopsOnly && !(candidate->focusPolicy() & Qt::TabFocus))
            continue;
        candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        scroller_->ensureWidgetVisible(candidate, 0, 0);
        return;
    }
}

bool TForm::NavigateByArrowKey(QWidget* control, QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    bool forward;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        forward = false;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        forward = true;
        break;
    default:
        return false;
    }
    TForm* form = Of(control);
    if (!form)
        return false;
    form->SelectNext(control, forward, false);
    return true;
}

TForm* TForm::Of(QWidget* control) {
    return qobject_cast<TForm*>(control->window());
}

bool TForm::event(QEvent* event) {
    if (event->type() == ClickNotification::eventType()) {
        dispatchClick(static_cast<ClickNotification*>(event)->sender());
        return true;
    }
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        fitFrame();
        break;
    case QEvent::WinIdChange:
        // A new native window, with the hint Qt wrote as it made it.
        KeepUndecoratedHint(windowHandle());
        break;
    case QEvent::WindowActivate:
        fitFrame();
        if (!activated_) {
            activated_ = true;
            SelectNext(nullptr, true, true);
        }
        break;
    default:
        break;
    }
    return handled;
}

void TForm::dispatchClick(TButton* sender) {
    // Under a modal box the window takes no click, whatever sent it: assistive technology
    // presses buttons without input events, and a queued click may arrive late.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return;
    // The handler's failure is caught here, before control returns into Qt, which cannot
    // pass an exception through its event loop; it is reported once the handler is left.
    std::optional<QString> failure;
    try {
        sender->Click();
    } catch (const Exception& exception) {
        const std::string& message = exception.Message();
        failure = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    } catch (const std::exception& exception) {
        failure = QString::fromUtf8(exception.what());
    }
    if (failure)
        emit ExceptionRaised(*failure);
}

void TForm::fitFrame() {
    if (!framePending_)
        return;
    const QMargins frame = WindowManagerFrame(this);
    if (frame.isNull())
        return;
    framePending_ = false;
    resize(designFrame_.size().shrunkBy(frame));
    move(designFrame_.topLeft());
}

bool TForm::focusNextPrevChild(bool next) {
    SelectNext(focusWidget(), next, true);
    return true;
}
