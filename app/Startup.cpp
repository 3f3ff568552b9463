#include "Startup.h"

#include "TApplication.h"
#include "TerminationSignals.h"
#include "Unit1.h"

void SetUpApplication(TApplication& application) {
    application.SetTitle(QStringLiteral("Интерполяция"));
    application.CreateForm(Form1);
    new TerminationSignals(
        [&application] {
            if (TForm* form = application.MainForm())
                form->close();
            // Closing the main window ends the main loop only once no other window is up;
            // an error box's own loop ends here too.
            TApplication::exit(0);
        },
        &application);
}
