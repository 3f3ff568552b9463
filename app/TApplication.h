#pragma once

#include "RegionWatch.h"
#include "TForm.h"

#include <QApplication>
#include <QTranslator>

#include <memory>
#include <vector>

// The application object: its title, the windows it owns (the first created is the main
// window, whose closing ends the program), the message loop, and the error box for every
// failure that leaves a click handler. It reads the decimal separator from the user's locale
// at start, and, once the main window is on the screen, follows the regional format of the
// session's desktop where that desktop keeps one (see RegionWatch.h and SystemDecimalSeparator.h).
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    template <class Form> void CreateForm(Form*& reference) {
        reference = new Form;
        adopt(reference);
    }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and runs the message loop until it is closed; returns the
    // program's exit code, 0.
    int Run();

    // The error box for a failure's message, captioned with the title, over the active
    // window; afterwards that window is active again and the focus back where it was.
    void ShowException(const QString& message);

  private:
    void adopt(TForm* form);
    void regionChanged(const QString& region);

    QString title_;
    // Qt's own texts (the box's buttons, the fields' context menus) in the user's language.
    QTranslator qtTexts_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::unique_ptr<RegionWatch> regionWatch_;
};
