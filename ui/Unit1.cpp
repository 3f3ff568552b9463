#include "Unit1.h"

#include "DecimalSeparator.h"
#include "InterpolateFields.h"
#include "ui_Unit1.h"

#include <string_view>

TForm1* Form1 = nullptr;

namespace {

// The view borrows the array's memory, so the array must outlive it; Button4Click therefore holds
// each conversion in a named local.
std::string_view bytes(const QByteArray& text) {
    return std::string_view(text.constData(), static_cast<size_t>(text.size()));
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    Ui::TForm1 design;
    design.setupUi(this);
    StaticText1 = design.StaticText1;
    StaticText2 = design.StaticText2;
    StaticText3 = design.StaticText3;
    Edit1 = design.Edit1;
    Edit2 = design.Edit2;
    Edit3 = design.Edit3;
    StaticText4 = design.StaticText4;
    StaticText5 = design.StaticText5;
    Edit4 = design.Edit4;
    Edit5 = design.Edit5;
    Label1 = design.Label1;
    Button1 = design.Button1;
    Button3 = design.Button3;
    Button4 = design.Button4;
    StaticText6 = design.StaticText6;
    // Must follow setupUi, whose child widget and "TabOrder" properties it looks up.
    Loaded();
}

void TForm1::Button3Click() {
    close();
}

void TForm1::Button1Click() {
    for (TEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5})
        field->SetText(QStringLiteral("0"));
    Label1->setText(QStringLiteral(" "));
}

void TForm1::Button4Click() {
    // What was told of the last result holds no longer, whether this request fails or not.
    Label1->WithdrawAnnouncement();
    const QByteArray x1 = Edit1->Text().toUtf8();
    const QByteArray x = Edit2->Text().toUtf8();
    const QByteArray x2 = Edit3->Text().toUtf8();
    const QByteArray y1 = Edit4->Text().toUtf8();
    const QByteArray y2 = Edit5->Text().toUtf8();
    Label1->setText(QString::fromStdString(InterpolateFields(
        bytes(x1), bytes(x), bytes(x2), bytes(y1), bytes(y2), DecimalSeparator())));
    // The button keeps the focus, so a screen reader is told of the result apart.
    Label1->Announce();
}
