#include "RegionWatchDconf.h"

#include "DconfString.h"
#include "GvdbFile.h"
#include "RegionWatchGnome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <optional>

namespace {

constexpr char kSchema[] = "org.gnome.system.locale";
constexpr char kKeyPath[] = "/system/locale/region";

// The folders the XDG variable lists, else its default.
QStringList xdgFolders(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

// The whole of the file at `path`; none when it cannot be read.
std::optional<QByteArray> contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString dataHome() {
    const QString value = qEnvironmentVariable("XDG_DATA_HOME");
    return value.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : value;
}

// dconf's profile names the databases a program reads; without one, the user's alone. A
// profile that names only that one ("user-db:user") is the same.
bool profileIsUserDatabaseAlone() {
    if (qEnvironmentVariableIsSet("DCONF_PROFILE"))
        return false;
    QStringList profiles{QStringLiteral("/etc/dconf/profile/user")};
    for (const QString& folder : xdgFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        profiles << folder + QStringLiteral("/dconf/profile/user");
    for (const QString& path : profiles) {
        if (!QFile::exists(path))
            continue;
        const std::optional<QByteArray> profile = contents(path);
        if (!profile)
            return false;
        for (const QByteArray& line : profile->split('\n')) {
            const QByteArray entry = line.left(line.indexOf('#')).trimmed();
            if (!entry.isEmpty() && entry != "user-db:user")
                return false;
        }
    }
    return true;
}

// GSettings finds the schema in the compiled schemas of the data folders. Held in exactly one
// of them, with no override file beside it that names it, its default is the schema's own.
bool schemaInstalledWithItsDefault() {
    if (qEnvironmentVariableIsSet("GSETTINGS_SCHEMA_DIR"))
        return false;
    QStringList holding;
    for (const QString& data :
         QStringList{dataHome()} + xdgFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
        const QString folder = data + QStringLiteral("/glib-2.0/schemas");
        const QString path = folder + QStringLiteral("/gschemas.compiled");
        if (!QFile::exists(path))
            continue;
        const std::optional<QByteArray> compiled = contents(path);
        if (!compiled)
            return false;
        const GvdbItem schema =
            GvdbRootItem(std::string_view(compiled->data(), compiled->size()), kSchema);
        if (schema.lookup == GvdbLookup::Malformed)
            return false;
        if (schema.lookup == GvdbLookup::Found && !holding.contains(folder))
            holding << folder;
    }
    if (holding.size() != 1)
        return false;
    const QDir folder(holding.first());
    for (const QString& name :
         folder.entryList({QStringLiteral("*.gschema.override")}, QDir::Files)) {
        const std::optional<QByteArray> overrides = contents(folder.filePath(name));
        if (!overrides || overrides->contains(kSchema))
            return false;
    }
    return true;
}

QString userDatabase() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/dconf/user");
}

DconfString regionIn(const QString& database) {
    if (!QFile::exists(database))
        return {DconfRead::Absent, {}};
    const std::optional<QByteArray> bytes = contents(database);
    if (!bytes)
        return {};
    return DconfStringAt(std::string_view(bytes->data(), bytes->size()), kKeyPath);
}

// Whether GSettings would read org.gnome.system.locale from the user's dconf database alone,
// with the schema's default of '' where the database does not set the key.
bool gsettingsReadsUserDatabaseAlone() {
    const QByteArray backend = qgetenv("GSETTINGS_BACKEND");
    if (!backend.isEmpty() && backend != "dconf")
        return false;
    // Without GIO's dconf module GSettings keeps its settings in memory; modules of the user's
    // choosing could bring another backend.
    if (qEnvironmentVariableIsSet("GIO_MODULE_DIR") ||
        qEnvironmentVariableIsSet("GIO_EXTRA_MODULES") ||
        !QFile::exists(QStringLiteral(INTERPOLATION_GIO_DCONF_MODULE)))
        return false;
    return profileIsUserDatabaseAlone() && schemaInstalledWithItsDefault();
}

} // namespace

std::unique_ptr<DconfRegionWatch> DconfRegionWatch::start(Changed changed) {
    if (!gsettingsReadsUserDatabaseAlone())
        return nullptr;
    // Watched before it is read, so that no change between the two goes unseen.
    std::unique_ptr<DconfRegionWatch> watch(new DconfRegionWatch(std::move(changed)));
    const DconfString region = regionIn(watch->file_.path());
    if (region.read == DconfRead::CannotTell)
        return nullptr;
    watch->report(region);
    return watch;
}

DconfRegionWatch::DconfRegionWatch(Changed changed)
    : changed_(std::move(changed)), file_(userDatabase(), [this] { reread(); }) {}

void DconfRegionWatch::reread() {
    if (!gio_)
        report(regionIn(file_.path()));
}

void DconfRegionWatch::report(const DconfString& region) {
    if (region.read == DconfRead::CannotTell) {
        gio_ = GnomeRegionWatch::start(changed_);
        return;
    }
    const QString text = QString::fromStdString(region.text);
    if (reported_ && text == region_)
        return;
    reported_ = true;
    region_ = text;
    changed_(region_);
}
