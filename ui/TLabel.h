#pragma once

#include <QLabel>

class Announcement;

// A text of fixed size: drawn from its top-left corner and cut off at its right edge,
// never focused. Its context menu copies the whole text.
class TLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TLabel(QWidget* parent = nullptr);

    // QLabel tells assistive technology of a new text only while the text is also its
    // accessible name; a label named apart from what it shows, as the result is, announces
    // the change of its text itself, so that a screen reader hears the new result.
    void setText(const QString& text);

    // Has a screen reader speak the label's name and text now, wherever the focus is: it tells
    // of a change only in the control that has the focus. What was told holds until the text
    // changes or it is withdrawn.
    void Announce();
    void WithdrawAnnouncement();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    Announcement* announcement_;
};
