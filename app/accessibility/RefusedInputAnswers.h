#pragma once

class QObject;

// Qt 6.4's accessibility bridge answers every edit, caret move and selection that assistive
// technology asks of a text as done, whether the control took it or not, and a press of a
// control that is not enabled with the error it gives for one that is gone. While a field
// takes no input (under the error box), these are answered false instead, before the bridge
// sees them, as is a press of a control that is not enabled; all else goes to the bridge as
// it came. Does nothing where Qt has no bridge.
void AnswerRefusedInput(QObject* owner);
