// Another program's clipboard, as a user copies a text from an editor: holds CHARACTERS
// characters (sevens, then an x) on the clipboard, prints "ready" once it owns it, and serves
// it until its standard input closes. big_field pastes from it, so that the text comes over
// the window system as a real paste's does.
//
// Usage: clipboard_owner CHARACTERS

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const qsizetype characters = argc > 1 ? std::atoll(argv[1]) : 0;
    if (characters < 1) {
        std::fprintf(stderr, "usage: clipboard_owner CHARACTERS\n");
        return 2;
    }
    QGuiApplication::clipboard()->setText(QString(characters - 1, u'7') + u'x');
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        std::fprintf(stderr, "clipboard_owner: the clipboard was not taken\n");
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
