#pragma once

class QGridLayout;
class QLabel;
class QMessageBox;
class QTextEdit;

// The parts of Qt's message box that the error box replaces or measures, which Qt names only
// by the object names it gives them: the one reliance on Qt's internals in the box, listed in
// docs/desktops.md with the Qt version it was read from. Where a part is not as read from it
// on the running Qt, the box is shown as Qt lays it out and a warning names what changed, so
// that the suites, which fail on a warning, say so.
class QtMessageBoxParts {
  public:
    explicit QtMessageBoxParts(QMessageBox& box) : box_(box) {}

    // The box's grid, its text's label and its icon's label; null where not found.
    QGridLayout* grid() const;
    QLabel* label() const;
    const QLabel* icon() const;
    // The view of the details, once the box has details; null where not found.
    QTextEdit* details() const;

  private:
    QMessageBox& box_;
};
