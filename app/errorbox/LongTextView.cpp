/*
 * Shows a long text by laying out only the rows in view. The scroll bar's value is the index of
 * the first row shown, and a row's place in the text is computed from the characters per row, so
 * no table of rows is kept. Painting, hit testing and character rectangles all walk the same
 * visible rows through forEachShownRow and therefore agree on where things are. A resize
 * recomputes the row length and the scroll range. The selection is a pair of offsets into the
 * text, so it survives both scrolling and resizing.
 */
#include "LongTextView.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace {

// Space between the frame and the text, as Qt's text widgets leave.
constexpr qreal kMargin = 4;
// Where the text is widest is looked for in this many slices of this many characters, spread
// over it: enough to meet every kind of character a text of one kind holds, and measured in
// well under a millisecond.
constexpr qsizetype kSlices = 128;
// At most 128 * 32 = 4096 characters are measured, however long the text is.
constexpr qsizetype kSliceLength = 32;
// A row starts no later than this many characters after its place, to keep a character and
// the marks that combine with it on one row.
constexpr int kLongestCluster = 32;

// True for the second half of a surrogate pair and for combining marks, before which a row must
// not start.
bool continuesCharacter(QChar c) {
    return c.isLowSurrogate() || c.isMark();
}

} // namespace

LongTextView::LongTextView(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), text_(text) {
    setObjectName(QStringLiteral("details"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that changing the range during a resize cannot show or hide the bar and
    // thereby change the width the rows were just fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    // The bar counts rows, not pixels, so a single step is one row.
    verticalScrollBar()->setSingleStep(1);
}

QString LongTextView::selectedText() const {
    return text_.sliced(selectionStart(), selectionEnd() - selectionStart());
}

// The anchor stays put while the position moves, and either may be the larger. Both are clamped to
// the text, which lets selectedText slice without checks. Assistive technology is told of the
// change only while some is active.
void LongTextView::select(qsizetype anchor, qsizetype position) {
    anchor_ = qBound<qsizetype>(0, anchor, text_.size());
    position_ = qBound<qsizetype>(0, position, text_.size());
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, static_cast<int>(selectionStart()),
                                            static_cast<int>(selectionEnd()));
        QAccessible::updateAccessibility(&event);
    }
}

// Rounds up, so a partly filled last row counts: 1001 characters at 100 per row make 11 rows. An
// empty text has none.
qsizetype LongTextView::rowCount() const {
    return (text_.size() + perRow_ - 1) / perRow_;
}

// Moves a start that falls inside a character forward: at 100 per row, row 2 starts at 201 if a
// low surrogate stands at 200. Since a row ends where the next one starts, row 1 then takes that
// character whole and nothing is lost or shown twice. A row past the end starts at the text's
// size.
qsizetype LongTextView::rowStart(qsizetype row) const {
    qsizetype start = row * perRow_;
    for (int step = 0; step < kLongestCluster && start > 0 && start < text_.size() &&
                       continuesCharacter(text_.at(start));
         ++step)
        ++start;
    return qMin(start, text_.size());
}

// The lines are stacked from 0 down, so their positions are relative to the row and callers add
// the row's top. A row usually makes one line, and more where its characters are wider than the
// samples suggested.
qreal LongTextView::layOut(qsizetype row, QTextLayout& layout) const {
    const qsizetype start = rowStart(row);
    layout.setText(text_.sliced(start, rowStart(row + 1) - start));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal width = viewport()->width() - 2 * kMargin;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Visits rows from the scroll bar's value down until one would start below the viewport; the last
// one may be partly cut off. The layout lives only for the duration of the visit, and a visitor
// returns false to stop early.
template <class Visit> void LongTextView::forEachShownRow(Visit visit) const {
    qreal top = kMargin;
    const qsizetype rows = rowCount();
    for (qsizetype row = verticalScrollBar()->value(); row < rows && top < viewport()->height();
         ++row) {
        QTextLayout layout(QString(), font(), viewport());
        const qreal height = layOut(row, layout);
        if (!visit(layout, rowStart(row), top))
            return;
        top += height;
    }
}

void LongTextView::fitRowsToWidth() {
    // Taken before perRow_ changes, since rowStart depends on it. The offset is what keeps the
    // view at the same text: row 5 at 100 per row is offset 500, which at 80 per row falls in row
    // 6.
    const qsizetype firstShown = rowStart(verticalScrollBar()->value());
    const QFontMetricsF metrics(font(), viewport());
    qreal widest = 1;
    const qsizetype slices = qMin(kSlices, (text_.size() + kSliceLength - 1) / kSliceLength);
    for (qsizetype i = 0; i < slices; ++i) {
        // Spreads the slices evenly from the first character to the last: 10000 characters give
        // 128 slices, the first starting at 0 and the last at 9968. Neighbouring slices overlap in
        // a short text.
        qsizetype start = slices > 1 ? (text_.size() - kSliceLength) * i / (slices - 1) : 0;
        qsizetype end = qMin(start + kSliceLength, text_.size());
        // Both ends are trimmed to whole surrogate pairs, as half a pair would be measured as some
        // other glyph.
        if (start > 0 && text_.at(start).isLowSurrogate())
            ++start;
        if (end < text_.size() && text_.at(end).isLowSurrogate())
            --end;
        if (end > start)
            widest = qMax(widest, metrics.horizontalAdvance(text_.sliced(start, end - start)) /
                                      qreal(end - start));
    }
    // The widest slice's average advance decides: a viewport 608 wide leaves 600, which at 10 per
    // character gives 60. Never below 1, because perRow_ is a divisor.
    perRow_ =
        qMax<qsizetype>(1, qsizetype(std::floor((viewport()->width() - 2 * kMargin) / widest)));

    // The last rows that fill the view end the scrolling, so the view never shows less.
    const qsizetype rows = rowCount();
    // Counts from the last row up how many fit. With a viewport 200 high and rows of 18, ten rows
    // reach 184 and an eleventh 202, so 50 rows scroll to 40 at most. A last row taller than the
    // view still counts as one, which keeps the maximum on an existing row.
    qsizetype lastPage = 0;
    qreal filled = kMargin;
    for (qsizetype row = rows - 1; row >= 0; --row) {
        QTextLayout layout(QString(), font(), viewport());
        filled += layOut(row, layout);
        if (filled > viewport()->height() && lastPage > 0)
            break;
        ++lastPage;
    }
    QScrollBar* bar = verticalScrollBar();
    // The range is set before the value, which the bar would otherwise clamp to the old range.
    bar->setRange(0, static_cast<int>(qMin<qsizetype>(rows - lastPage, INT_MAX)));
    bar->setPageStep(qMax(1, int(viewport()->height() / metrics.lineSpacing())));
    bar->setValue(static_cast<int>(qMin<qsizetype>(firstShown / perRow_, INT_MAX)));
}

void LongTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    forEachShownRow([&](QTextLayout& layout, qsizetype start, qreal top) {
        QList<QTextLayout::FormatRange> selections;
        const qsizetype end = start + layout.text().size();
        // Format ranges are relative to the row: a selection from 150 to 250 gives the row from
        // 100 to 200 a range starting at 50 with length 50.
        if (from < end && to > start) {
            const qsizetype first = qMax(from, start);
            selections.append({static_cast<int>(first - start),
                               static_cast<int>(qMin(to, end) - first), selected});
        }
        layout.draw(&painter, QPointF(kMargin, top), selections);
        return true;
    });
}

qsizetype LongTextView::offsetAt(const QPoint& point) const {
    qsizetype found = -1;
    qsizetype lastShown = 0;
    forEachShownRow([&](QTextLayout& layout, qsizetype start, qreal top) {
        const qreal y = point.y() - top;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // Lines are tested from the top by their lower edge alone, so a point above the first
            // line lands in it. A point below the last row leaves `found` at -1, and the end of
            // that row is returned.
            if (y < line.y() + line.height()) {
                found = start + line.xToCursor(point.x() - kMargin);
                return false;
            }
        }
        lastShown = start + layout.text().size();
        return true;
    });
    return found >= 0 ? found : lastShown;
}

QRect LongTextView::characterRect(qsizetype offset) const {
    QRect rect;
    forEachShownRow([&](QTextLayout& layout, qsizetype start, qreal top) {
        const qsizetype inRow = offset - start;
        // Rows before the character's go on, a row after it ends the search.
        if (inRow < 0 || inRow >= layout.text().size())
            return inRow >= 0;
        const QTextLine line = layout.lineForTextPosition(static_cast<int>(inRow));
        const qreal left = line.cursorToX(static_cast<int>(inRow));
        const qreal right = line.cursorToX(static_cast<int>(inRow + 1));
        rect = QRectF(kMargin + left, top + line.y(), right - left, line.height()).toAlignedRect();
        return false;
    });
    return rect;
}

void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The text is fixed at construction, so the width and height seen here decide the rows. Until
    // the first resize a row is one character.
    fitRowsToWidth();
}

void LongTextView::keyPressEvent(QKeyEvent* event) {
    // Combinations with Shift, Alt or Meta go to the base class, as do keys other than Home and
    // End. Keys it does not handle travel on to the parent, which is how Ctrl+C reaches the box's
    // event filter.
    if (event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LongTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    selecting_ = true;
    const qsizetype at = offsetAt(event->position().toPoint());
    // With Shift the old anchor is kept, so a click extends the selection; without it both ends
    // fall on the click, which clears the selection.
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
}

void LongTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_)
        return;
    // Dragging past an edge scrolls a row at a time.
    const QPoint at = event->position().toPoint();
    if (at.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Done after the scrolling, so that the clamped point is looked up among the rows now in view
    // and the selection grows with each step.
    const QPoint inView(at.x(), qBound(0, at.y(), viewport()->height() - 1));
    select(anchor_, offsetAt(inView));
}

void LongTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (!selecting_ || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // An empty selection is not copied, so a plain click leaves the primary selection as it was.
    if (selectionEnd() > selectionStart() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// The distances are in rows, whose heights can differ, so the pixels cannot simply be shifted and
// the whole viewport is redrawn.
void LongTextView::scrollContentsBy(int, int) {
    viewport()->update();
}
