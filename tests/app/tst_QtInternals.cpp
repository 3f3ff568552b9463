// What the program relies on of Qt's internals, each where it sits (docs/desktops.md), checked
// on the Qt it runs on: a Qt where one no longer holds fails here, naming it, before any
// screen reader or box shows what it costs. On a real X server, where Qt has its
// accessibility bridge, with a session bus of the test's own.

#include "QtTestSupport.h"

#include "QtAccessibilityBridge.h"
#include "QtMessageBoxParts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>

class QtInternalsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FailOnQtWarnings(); }

    void accessibilityBridgeAndItsWatchOfTheBus() {
        const QtAccessibilityBridge bridge;
        QVERIFY2(bridge, "Qt's X11 platform has no QSpiAccessibleBridge");
        QVERIFY(bridge.rereadStatus());
    }

    void messageBoxParts() {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("caption"), QStringLiteral("text"),
                        QMessageBox::Ok);
        box.setDetailedText(QStringLiteral("details"));
        const QtMessageBoxParts qt(box);
        QVERIFY(qt.grid());
        const QLabel* label = qt.label();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("text"));
        const QLabel* icon = qt.icon();
        QVERIFY(icon);
        QVERIFY(!icon->pixmap().isNull());
        const QTextEdit* details = qt.details();
        QVERIFY(details);
        QCOMPARE(details->toPlainText(), QStringLiteral("details"));
    }
};

int main(int argc, char* argv[]) {
    PrivateRuntimeDirectory runtime;
    QApplication application(argc, argv);
    QtInternalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QtInternals.moc"
