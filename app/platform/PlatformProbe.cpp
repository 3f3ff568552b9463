/*
 * Works out from the command line and the environment which platforms Qt is asked for, and tests
 * why one cannot start. The constructor gathers the platform names, the X display and the plugin
 * folder; whyNot() then tries a real connection for X11 or Wayland and looks for the plugin only
 * if that finds nothing wrong. The checks report by text, an empty string meaning no obstacle.
 */
#include "PlatformProbe.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Qt's own options, which it also takes with two dashes, each followed by its value.
QString optionValue(int argc, const char* const* argv, const char* option) {
    QString value;
    for (int i = 1; i + 1 < argc; ++i) {
        // Skipping one dash turns "--platform" into "-platform", so a single comparison serves
        // both spellings.
        const char* name = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        // No break here: the last occurrence wins, so "-platform xcb -platform wayland" gives
        // "wayland".
        if (std::strcmp(name, option) == 0)
            value = QString::fromLocal8Bit(argv[i + 1]);
    }
    return value;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString whyNoXServer(const QString& display) {
    const QByteArray name = display.toLocal8Bit();
    // A null name makes xcb read DISPLAY itself. xcb_connect returns an object even when it fails,
    // so the error is asked for separately and the disconnect is due either way.
    xcb_connection_t* connection =
        xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed)
        return QString();
    return QStringLiteral("could not connect to display") +
           (display.isEmpty() ? QString() : QStringLiteral(" ") + display);
}

// The compositor's socket as Wayland clients find it: WAYLAND_DISPLAY, or "wayland-0", in
// the runtime folder unless it is a path of its own.
QString whyNoCompositor() {
    // WAYLAND_SOCKET hands the client a connection that is already open, so there is no socket
    // path to test.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return QString();
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("Failed to create wl_display (XDG_RUNTIME_DIR is not set)");
        name = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Stands as the answer when the path does not fit. The strict comparison below leaves at least
    // one byte of the zeroed sun_path to end the string.
    int error = ENAMETOOLONG;
    if (size_t(name.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        error = probe < 0 ? errno : 0;
        // errno is copied before close(), which could overwrite it.
        if (probe >= 0 &&
            ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
            error = errno;
        if (probe >= 0)
            ::close(probe);
    }
    if (error == 0)
        return QString();
    return QStringLiteral("Failed to create wl_display (") + systemError(error) + u')';
}

// Where Qt looks for its platform plugins: the folder the command line names, those of the
// environment, then its own.
QStringList pluginFolders(const QString& chosen) {
    QStringList folders;
    if (!chosen.isEmpty())
        folders << chosen;
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    // These are general plugin folders, so "/opt/qt" is searched as "/opt/qt/platforms"; the
    // entries of the variable above are used as they are.
    for (const QString& folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

bool pluginInstalled(const QStringList& folders, const QString& platform) {
    for (const QString& folder : folders) {
        const QDir plugins(folder);
        for (const QString& file : plugins.entryList(QDir::Files)) {
            // Reading the metadata does not load the plugin. A file that is no Qt plugin yields an
            // empty object, hence no keys to compare.
            const QJsonObject meta =
                QPluginLoader(plugins.filePath(file)).metaData().value(u"MetaData").toObject();
            for (const QJsonValue key : meta.value(u"Keys").toArray()) {
                if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

PlatformProbe::PlatformProbe(int argc, const char* const* argv)
    : display_(optionValue(argc, argv, "-display")) {
    QString chosen = optionValue(argc, argv, "-platform");
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    // "wayland;xcb:a=1" becomes "wayland" and "xcb", in that order.
    for (const QString& entry : chosen.split(u';', Qt::SkipEmptyParts))
        platforms_ << entry.section(u':', 0, 0);
    if (platforms_.isEmpty()) {
        // With both variables set the answer is "xcb"; Wayland needs DISPLAY to be empty or unset.
        const bool compositorAlone = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                                     qEnvironmentVariableIsEmpty("DISPLAY");
        platforms_ << (compositorAlone ? QStringLiteral("wayland") : QStringLiteral("xcb"));
    }
    if (display_.isEmpty())
        display_ = qEnvironmentVariable("DISPLAY");
    // Where Qt is told to look for its platform plugins first; the rest is read only once
    // one is found missing.
    pluginFolder_ = optionValue(argc, argv, "-platformpluginpath");
}

QString PlatformProbe::whyNot(const QString& platform) const {
    if (platform == QLatin1String("xcb")) {
        const QString why = whyNoXServer(display_);
        if (!why.isEmpty())
            return why;
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        // The prefix also covers names such as "wayland-egl", which use the same compositor
        // socket.
        const QString why = whyNoCompositor();
        if (!why.isEmpty())
            return why;
    }
    if (!pluginInstalled(pluginFolders(pluginFolder_), platform))
        return QStringLiteral("no such platform plugin");
    return QString();
}
