/*
 * Owns the program's windows and runs the event loop around them. A window created passes through
 * adopt, which takes ownership and connects its ExceptionRaised to ShowException, so its failures
 * end in a modal box. The first one adopted is the main window, and its first frame starts the
 * watches. The decimal separator is set at construction and again when the region watch reports a
 * change.
 */
#include "TApplication.h"

#include "AfterFirstFrame.h"
#include "DecimalSeparator.h"
#include "DisabledForms.h"
#include "ErrorBox.h"
#include "FirstActivation.h"
#include "RefusedInputAnswers.h"
#include "ScreenReaderWatch.h"
#include "SystemDecimalSeparator.h"

#include "icon.xpm"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPointer>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    SetDecimalSeparator(SystemDecimalSeparator());
    setDesktopFileName(QStringLiteral(INTERPOLATION_APP_ID));
    setWindowIcon(QIcon(QPixmap(icon_xpm)));
    // Debian's qt6-translations-l10n holds them; without it Qt's texts stay English.
    if (qtTexts_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
}

TApplication::~TApplication() = default;

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    setApplicationDisplayName(title);
}

void TApplication::adopt(TForm* form) {
    forms_.emplace_back(form);
    connect(form, &TForm::ExceptionRaised, this, &TApplication::ShowException);
    if (forms_.size() == 1) {
        ActivateOnceShown(form);
        // The desktop's regional format is read, a screen reader started later watched for,
        // and input the window refuses answered so, once the main window is on the screen.
        AfterFirstFrame(form, [this] {
            regionWatch_ =
                StartRegionWatch([this](const QString& region) { regionChanged(region); });
            new ScreenReaderWatch(this);
            AnswerRefusedInput(this);
        });
    }
}

int TApplication::Run() {
    if (TForm* form = MainForm())
        form->show();
    return exec();
}

void TApplication::ShowException(const QString& message) {
    // A widget still grabbing the mouse would receive the clicks meant for the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Both are read before the windows are disabled, which takes the focus away, and held weakly
    // because either may be destroyed while the box runs its own loop.
    const QPointer<QWidget> active = activeWindow();
    const QPointer<QWidget> focus = focusWidget();
    {
        // Its scope ends before the focus is restored, since a disabled field cannot take it.
        const DisabledForms disabled(forms_);
        ShowErrorBox(active ? active.data() : MainForm(), title_, ErrorBoxText(message));
    }
    if (active)
        active->activateWindow();
    if (focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TApplication::regionChanged(const QString& region) {
    SetDecimalSeparator(RegionDecimalSeparator(region));
}
