// The floor of a Qt Widgets program: one window holding one label. The calculator's
// start-up time and memory are measured against this.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label("Label1");
    label.show();
    return application.exec();
}
