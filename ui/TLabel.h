#pragma once

#include <QLabel>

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

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
