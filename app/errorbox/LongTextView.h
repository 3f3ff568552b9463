#pragma once

#include <QAbstractScrollArea>
#include <QString>

class QTextLayout;

// A read-only view of a text of any length, millions of characters among them, which Qt's
// text widgets take seconds to lay out and cannot draw past a few million pixels. The text is
// kept as it is and shown in rows of a fixed number of characters, as many as the view's
// width holds where the text is widest (from samples along it); a row that is wider all the
// same wraps within the view. Rows are cut by count, inside a word too, never inside a
// character. Only the rows in view are laid out, when drawn, so the view opens, scrolls and
// repaints at once, and costs nothing while nothing happens. The mouse selects, and the
// selection goes to the primary selection as it is; nothing is ever added to the text.
class LongTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit LongTextView(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    qsizetype selectionStart() const { return qMin(anchor_, position_); }
    qsizetype selectionEnd() const { return qMax(anchor_, position_); }
    QString selectedText() const;
    void select(qsizetype anchor, qsizetype position);
    // The character at `point` of the viewport, or the nearest one in view.
    qsizetype offsetAt(const QPoint& point) const;
    // The rectangle of the character at `offset` in the viewport, empty when not in view.
    QRect characterRect(qsizetype offset) const;
    qsizetype charactersPerRow() const { return perRow_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    qsizetype rowCount() const;
    qsizetype rowStart(qsizetype row) const;
    // Lays out `row` at the view's width; returns its height.
    qreal layOut(qsizetype row, QTextLayout& layout) const;
    // Calls `visit(layout, rowStart, top)` for each row in view, from the top.
    template <class Visit> void forEachShownRow(Visit visit) const;
    void fitRowsToWidth();

    QString text_;
    qsizetype perRow_ = 1;
    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    bool selecting_ = false;
};
