#pragma once

#include <QLabel>

// A text of fixed size: drawn from its top-left corner and cut off at its right edge,
// never focused.
class TLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TLabel(QWidget* parent = nullptr);
};
