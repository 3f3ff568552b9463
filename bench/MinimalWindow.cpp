// The floor of a Qt Widgets program: one window holding one label, sized before it is shown
// so that it maps as soon as it can and works out its text only to paint it. The calculator's
// start-up time and memory are measured against this.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label("Label1");
    label.resize(400, 280);
    label.show();
    return application.exec();
}
