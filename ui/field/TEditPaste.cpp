// Text that comes from outside the field, and the clipboard: copy, cut, the paste from the
// keys, the context menu and the middle button, a drop and an input method's text. Whatever
// its length, text brought in takes the paste's way into the whole text.

#include "TEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <functional>

void TEdit::copySelection() const {
    if (!long_)
        return lineEdit()->copy();
    if (long_->hasSelection())
        QGuiApplication::clipboard()->setText(long_->selectedText());
}

void TEdit::cutSelection() {
    if (!long_)
        return lineEdit()->cut();
    if (ReadOnly() || !long_->hasSelection())
        return;
    copySelection();
    replaceSelection(QString());
}

void TEdit::paste(QClipboard::Mode mode) {
    if (ReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!long_ && lengthWith(pasted) < LongFieldText::kWindowedLength) {
        if (mode == QClipboard::Clipboard)
            return lineEdit()->paste();
        return lineEdit()->insert(pasted);
    }
    // Not through the line edit, which would lay out the whole text and keep an undo step
    // for every character of it.
    if (!long_)
        beginWindow();
    replaceSelection(pasted);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu, its entries that act on the selection or the whole text of a long
    // field given the whole text's, and its paste the field's own at any length. Qt ties them
    // to its own line control; they are known by their texts, Qt's own in the same
    // translation.
    QMenu* menu = lineEdit()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    struct Entry {
        const char* text;
        std::function<void()> act;
        bool shortToo;
    };
    const Entry entries[] = {
        {"Cu&t", [this] { cutSelection(); }, false},
        {"&Copy", [this] { copySelection(); }, false},
        {"&Paste", [this] { paste(); }, true},
        {"Delete", [this] { replaceSelection(QString()); }, false},
        {"Select All", [this] { SelectAll(); }, false},
    };
    for (QAction* action : menu->actions()) {
        const QString shown = action->text().section(u'\t', 0, 0);
        for (const Entry& entry : entries) {
            if (shown != QLineEdit::tr(entry.text) || !(long_ || entry.shortToo))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, entry.act);
        }
    }
    menu->popup(event->globalPos());
}

bool TEdit::eventFilter(QObject* watched, QEvent* event) {
    // The mouse acts on the line edit, which the field stands under: its release, its menu
    // and a drop on it are the field's to take.
    if (watched != lineEdit())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        lineEditMouseReleased(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::ContextMenu:
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::Drop:
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

void TEdit::lineEditMouseReleased(QMouseEvent* event) {
    // The middle button pastes the desktop's selection where its press placed the caret.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        lineEdit()->deselect();
        paste(QClipboard::Selection);
        event->accept();
    } else {
        lineEdit()->event(event);
    }
    followCaret();
}

void TEdit::dropEvent(QDropEvent* event) {
    // Text dropped from another program lands where the drop falls, as a paste there does.
    // Through the line edit, a long drop would be laid out whole and kept as an undo step a
    // character. The field starts no drag of its own, so every drop comes from outside.
    const QMimeData* data = event->mimeData();
    if (ReadOnly() || !data->hasText()) {
        lineEdit()->event(event);
        return;
    }
    const qsizetype at = PositionAt(event->position().toPoint());
    // The drag over the field is over: the line edit stops showing where it would fall.
    QDragLeaveEvent over;
    lineEdit()->event(&over);
    Select(at, at);
    SetSelText(data->text());
    event->acceptProposedAction();
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    // An input method's finished text, with no composition shown or to replace, enters as a
    // paste does; a composition is the line edit's to show and to end.
    const bool plainCommit = !composing_ && event->preeditString().isEmpty() &&
                             event->replacementLength() == 0 && event->attributes().isEmpty();
    composing_ = !event->preeditString().isEmpty();
    if (!plainCommit || event->commitString().isEmpty() || ReadOnly()) {
        lineEdit()->event(event);
        return;
    }
    SetSelText(event->commitString());
    event->accept();
}
