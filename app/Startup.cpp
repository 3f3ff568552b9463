#include "Startup.h"

#include "TApplication.h"
#include "TerminationSignals.h"
#include "Unit1.h"

void SetUpApplication(TApplication& application) {
    application.SetTitle(QStringLiteral("Интерполяция"));
    application.CreateForm(Form1);
    // Closing the main window also closes an error box that is up, since the box belongs to
    // it, and so ends the box's loop before the main one.
    new TerminationSignals(
        [&application] {
            if (TForm* form = application.MainForm())
                form->close();
        },
        &application);
}
