#include "Startup.h"

#include "TApplication.h"
#include "TerminationSignals.h"
#include "Unit1.h"
#include "WaylandExit.h"

void SetUpApplication(TApplication& application) {
    application.SetTitle(QStringLiteral("Интерполяция"));
    // The signals are taken before the window is made, which takes a while on a slow machine:
    // a log-off in that time ends the program with 0 all the same, once its loop runs.
    // Closing the main window also closes an error box that is up, since the box belongs to
    // it, and so ends the box's loop before the main one. The main loop is then told to stop
    // outright, so that log-off ends it whatever Qt makes of the window's closing.
    new TerminationSignals(
        [&application] {
            if (TForm* form = application.MainForm())
                form->close();
            TApplication::quit();
        },
        &application);
    application.CreateForm(Form1);
    EndAtCloseOnWayland(Form1);
}
