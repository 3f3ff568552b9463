#pragma once

#include <QTextEdit>

#include <memory>

// The error box's message: plain text, as it is, wrapped at the width the box gives it,
// between words where it can and inside a word where it must, with nothing added to the text.
// It can be selected with the mouse (the selection goes to the primary selection as it is) and
// never takes the focus. Its size hint asks for the width of its longest line, up to the
// widest it is allowed, and the height its lines take at a width.
class MessageText : public QTextEdit {
    Q_OBJECT

  public:
    explicit MessageText(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setWidest(int widest);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  private:
    std::unique_ptr<QTextDocument> measured(int width) const;

    QString text_;
    int widest_ = QWIDGETSIZE_MAX;
};
