#pragma once

class TApplication;

// The program's set-up between creating the application object and running its loop: the
// title "Интерполяция", the main window Form1, and the end of the loop when the session ends
// the program by a signal (TerminationSignals.h), which closes the main window as its
// close request does, so that the program exits with 0.
void SetUpApplication(TApplication& application);
