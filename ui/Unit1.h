#pragma once

#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TStaticText.h"

// The calculator's window, built from Unit1.ui: five fields for the points (X1, Y1) and
// (X2, Y2) and the position X, the result, and the buttons Reset, Exit and Interpolate.
class TForm1 : public TForm {
    Q_OBJECT

  public:
    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TStaticText* StaticText4;
    TStaticText* StaticText5;
    TEdit* Edit4;
    TEdit* Edit5;
    TLabel* Label1;
    TButton* Button1;
    TButton* Button3;
    TButton* Button4;
    TStaticText* StaticText6;

  public slots:
    void Button3Click();
    void Button1Click();
    void Button4Click();

  public:
    explicit TForm1(QWidget* parent = nullptr);
};

// The window of the running program, once the application has created it.
extern TForm1* Form1;
