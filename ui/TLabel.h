#pragma once

#include <QString>
#include <QWidget>

class Announcement;

// A text of fixed size: drawn from its top-left corner and cut off at its right edge,
// never focused. Its context menu copies the whole text. It draws its text itself rather
// than being a QLabel, so that its text is set in one way alone, which withdraws what was
// announced of the text before: through QLabel's own setter a text could change under an
// announcement that still told the old one.
class TLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText)

  public:
    explicit TLabel(QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    // A label named apart from what it shows, as the result is, tells assistive technology of
    // the change of its text, so that a screen reader reading it hears the new result.
    void SetText(const QString& text);

    // Has a screen reader speak the label's name and text now, wherever the focus is: it tells
    // of a change only in the control that has the focus. What was told holds until the text
    // changes or it is withdrawn.
    void Announce();
    void WithdrawAnnouncement();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QString text_;
    Announcement* announcement_;
};
