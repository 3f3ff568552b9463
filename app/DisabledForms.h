#pragma once

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <vector>

class TForm;

// The application's windows disabled while a modal box is up: their controls take no input
// from any source, assistive technology among them, and report themselves not enabled. The
// windows are drawn as they were, not greyed, and are enabled again when this ends.
class DisabledForms {
  public:
    template <class Forms> explicit DisabledForms(const Forms& forms) {
        for (const auto& form : forms)
            disable(form.get());
    }
    ~DisabledForms();

    DisabledForms(const DisabledForms&) = delete;
    DisabledForms& operator=(const DisabledForms&) = delete;

  private:
    struct Disabled {
        QPointer<QWidget> clientArea;
        QPalette ownPalette;
    };

    void disable(TForm* form);

    std::vector<Disabled> disabled_;
};
