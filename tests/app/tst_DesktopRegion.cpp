// The regional format of the session's desktop, followed by the running application: in a
// GNOME session from dconf's database, or through the run-time module where GSettings keeps
// it elsewhere, in a Plasma session through plasma-localerc, and in any other session not at
// all. The first argument names the session the run plays (gnome, gnome-dconf, plasma,
// plain...); ctest gives it the locale variables, and runs the dconf sessions in a D-Bus
// session of their own (in_private_dconf.sh).

#include "QtTestSupport.h"

#include "DecimalSeparator.h"
#include "RegionWatch.h"
#include "RegionWatchPlasma.h"
#include "Startup.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <cstring>
#include <memory>
#include <optional>

namespace {

// The GLib object system, GIO and dconf: what the GNOME watch brings into the process.
bool gioMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    const QByteArray all = maps.readAll();
    return all.contains("/libgobject-2.0.so") || all.contains("/libgio-2.0.so") ||
           all.contains("/libdconf");
}

bool lcAllSet() {
    return !qEnvironmentVariableIsEmpty("LC_ALL");
}

bool ran(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Sets GNOME's region as a user's settings panel does, from another process.
bool setGnomeRegion(const QString& region) {
    return ran(QStringLiteral("gsettings"), {"set", "org.gnome.system.locale", "region", region});
}

// Writes a value of any type under the region's key, past the schema, as `dconf write` does.
bool writeDconfRegion(const QString& value) {
    return ran(QStringLiteral("dconf"), {"write", "/system/locale/region", value});
}

QString plasmaLocalerc() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/plasma-localerc");
}

// Writes plasma-localerc as Plasma saves it: a new file put in the old one's place.
bool replacePlasmaLocalerc(const QByteArray& contents) {
    QSaveFile file(plasmaLocalerc());
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

// The fields of a request whose result is 1.5 and shows the separator: X1 0, X 0.5, X2 1,
// Y1 0, Y2 3.
QString resultWith(char separator) {
    TEdit* fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
    const QString half = QStringLiteral("0") + QChar(separator) + QStringLiteral("5");
    const QString texts[] = {"0", half, "1", "0", "3"};
    for (int i = 0; i < 5; ++i)
        fields[i]->SetText(texts[i]);
    QTest::mouseClick(Form1->Button4, Qt::LeftButton);
    return Form1->Label1->Text();
}

// Shows the main window and lets the work that waits for its first frame run.
void showFirstFrame() {
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTest::qWait(100);
}

} // namespace

// ctest: LANG is the comma locale ru_RU; the run with LC_ALL=ru_RU has LANG=en_US. The region
// is en_US, a point, from before the start. GSettings keeps it in a key file, which only GIO
// reads, or in dconf, whose database the program reads itself (`fromDconf`).
class GnomeSessionTest : public QObject {
    Q_OBJECT

  public:
    explicit GnomeSessionTest(bool fromDconf) : fromDconf_(fromDconf) {}

  private slots:
    void init() { FailOnQtWarnings(); }

    void nothingLoadedBeforeFirstFrame() {
        QCOMPARE(DecimalSeparator(), ',');
        QVERIFY(!gioMapped());
        showFirstFrame();
        if (!fromDconf_) {
            QVERIFY(gioMapped());
            return;
        }
        // The region read, and still no GIO.
        QTRY_COMPARE(DecimalSeparator(), lcAllSet() ? ',' : '.');
        QVERIFY(!gioMapped());
    }

    void regionSetBeforeStartIsUsed() {
        if (lcAllSet()) {
            QCOMPARE(DecimalSeparator(), ',');
            QCOMPARE(resultWith(','), QStringLiteral("1,5"));
            return;
        }
        QTRY_COMPARE(DecimalSeparator(), '.');
        QCOMPARE(resultWith('.'), QStringLiteral("1.5"));
    }

    void changeFollowedBothWays_data() {
        QTest::addColumn<QString>("region");
        QTest::addColumn<char>("separator");
        QTest::newRow("to a comma") << "de_DE.UTF-8" << ',';
        QTest::newRow("back to a point") << "en_US.UTF-8" << '.';
        QTest::newRow("none: the session's LANG") << "" << ',';
        QTest::newRow("two bytes: a point") << "ar_EG.UTF-8" << '.';
    }
    void changeFollowedBothWays() {
        QFETCH(QString, region);
        QFETCH(char, separator);
        QVERIFY(setGnomeRegion(region));
        if (lcAllSet()) {
            // LC_ALL outranks the desktop; give the change time to arrive and be ignored.
            QTest::qWait(300);
            QCOMPARE(DecimalSeparator(), ',');
            return;
        }
        QTRY_COMPARE(DecimalSeparator(), separator);
        const QString expected = QStringLiteral("1") + QChar(separator) + QStringLiteral("5");
        QCOMPARE(resultWith(separator), expected);
        QCOMPARE(gioMapped(), !fromDconf_);
    }

    void valueNotAStringHandsOverToGio() {
        if (!fromDconf_)
            QSKIP("GSettings keeps no dconf database in this session");
        // A number under the key, which GSettings ignores for the schema's default: a value
        // the program's reader cannot tell, so GIO's watch takes over, and follows on.
        QVERIFY(setGnomeRegion(QStringLiteral("en_US.UTF-8")));
        QTRY_COMPARE(DecimalSeparator(), lcAllSet() ? ',' : '.');
        QVERIFY(writeDconfRegion(QStringLiteral("5")));
        QTRY_VERIFY(gioMapped());
        QVERIFY(setGnomeRegion(QStringLiteral("de_DE.UTF-8")));
        QTRY_COMPARE(DecimalSeparator(), ',');
        if (lcAllSet())
            return;
        QVERIFY(setGnomeRegion(QStringLiteral("en_US.UTF-8")));
        QTRY_COMPARE(DecimalSeparator(), '.');
    }

  private:
    bool fromDconf_;
};

// ctest: XDG_DATA_DIRS names an empty folder, so GIO finds no schema, or only others through
// GSETTINGS_SCHEMA_DIR; LANG is ru_RU. In the dconf session the database names en_US, a
// point, written past the schema, which GSettings does not read without it.
class GnomeWithoutSchemaTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FailOnQtWarnings(); }

    void runsWithoutWatchQuietly() {
        showFirstFrame();
        QTest::qWait(200);
        QCOMPARE(DecimalSeparator(), ',');
        QCOMPARE(resultWith(','), QStringLiteral("1,5"));
    }
};

// ctest: LANG is en_US, a point, and so is the user's region in dconf; but dconf's profile
// (DCONF_PROFILE) adds a database of the site's that sets de_DE, a comma, and locks it.
class GnomeDconfLockedTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FailOnQtWarnings(); }

    void lockedSiteValueIsUsed() {
        showFirstFrame();
        QTRY_COMPARE(DecimalSeparator(), ',');
        QVERIFY(gioMapped());
    }
};

// Compiles a dconf database of the site's at `path` that sets the region to de_DE and locks it.
bool compileLockedSiteDatabase(const QString& path, const QTemporaryDir& scratch) {
    const QString keyFiles = scratch.filePath(QStringLiteral("site.d"));
    QFile settings(keyFiles + QStringLiteral("/settings"));
    QFile locks(keyFiles + QStringLiteral("/locks/region"));
    return QDir().mkpath(keyFiles + QStringLiteral("/locks")) &&
           settings.open(QIODevice::WriteOnly) &&
           settings.write("[system/locale]\nregion='de_DE.UTF-8'\n") > 0 && settings.flush() &&
           locks.open(QIODevice::WriteOnly) && locks.write("/system/locale/region\n") > 0 &&
           locks.flush() && ran(QStringLiteral("dconf"), {"compile", path, keyFiles});
}

// ctest: LANG is ru_RU, a comma; plasma-localerc names en_US, a point, from before the start.
class PlasmaSessionTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FailOnQtWarnings(); }

    void regionSetBeforeStartIsUsed() {
        QCOMPARE(DecimalSeparator(), ',');
        showFirstFrame();
        QTRY_COMPARE(DecimalSeparator(), '.');
        QCOMPARE(resultWith('.'), QStringLiteral("1.5"));
    }

    void replacedFileFollowed_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<char>("separator");
        QTest::newRow("LC_NUMERIC before LANG")
            << QByteArray("[Formats]\nLANG=en_US.UTF-8\nLC_NUMERIC=de_DE.UTF-8\n") << ',';
        QTest::newRow("LANG alone") << QByteArray("[Formats]\nLANG=en_GB.UTF-8\n") << '.';
        QTest::newRow("no formats: the session's LANG")
            << QByteArray("[Translations]\nLANGUAGE=en_US\n") << ',';
        QTest::newRow("formats again") << QByteArray("[Formats]\nLANG=C.UTF-8\n") << '.';
    }
    void replacedFileFollowed() {
        QFETCH(QByteArray, contents);
        QFETCH(char, separator);
        QVERIFY(replacePlasmaLocalerc(contents));
        QTRY_COMPARE(DecimalSeparator(), separator);
    }

    void fileWrittenInPlaceFollowed() {
        QFile file(plasmaLocalerc());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write("[Formats]\nLANG=fr_FR.UTF-8\n") > 0);
        file.close();
        QTRY_COMPARE(DecimalSeparator(), ',');
    }

    void removedFileGivesSessionLocaleAndNewFileIsFollowed() {
        QVERIFY(replacePlasmaLocalerc("[Formats]\nLANG=en_US.UTF-8\n"));
        QTRY_COMPARE(DecimalSeparator(), '.');
        QVERIFY(QFile::remove(plasmaLocalerc()));
        QTRY_COMPARE(DecimalSeparator(), ',');
        QVERIFY(replacePlasmaLocalerc("[Formats]\nLANG=en_US.UTF-8\n"));
        QTRY_COMPARE(DecimalSeparator(), '.');
    }

    void noGioMapped() { QVERIFY(!gioMapped()); }
};

// ctest: the configuration folder, two levels of it, does not exist at the start; it is made
// later, with plasma-localerc naming en_US.
class PlasmaFolderMadeLaterTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FailOnQtWarnings(); }

    void folderMadeAfterStartFollowed() {
        QStringList regions;
        const PlasmaRegionWatch watch([&](const QString& region) { regions << region; });
        QCOMPARE(regions, QStringList{QString()});
        QVERIFY(QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(replacePlasmaLocalerc("[Formats]\nLANG=en_US.UTF-8\n"));
        QTRY_COMPARE(regions.last(), QStringLiteral("en_US.UTF-8"));
    }
};

// ctest: no desktop named, LANG is ru_RU; GNOME's region and plasma-localerc both name
// en_US, and neither applies.
class PlainSessionTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FailOnQtWarnings(); }

    void nothingWatched() {
        showFirstFrame();
        QTest::qWait(200);
        QCOMPARE(DecimalSeparator(), ',');
        QVERIFY(replacePlasmaLocalerc("[Formats]\nLANG=en_GB.UTF-8\n"));
        QTest::qWait(200);
        QCOMPARE(DecimalSeparator(), ',');
        QCOMPARE(resultWith(','), QStringLiteral("1,5"));
        QVERIFY(!gioMapped());
    }

    void desktopFromCurrentDesktop_data() {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<RegionDesktop>("desktop");
        QTest::newRow("GNOME") << "GNOME" << RegionDesktop::Gnome;
        QTest::newRow("GNOME, not first") << "ubuntu:GNOME" << RegionDesktop::Gnome;
        QTest::newRow("KDE") << "KDE" << RegionDesktop::Plasma;
        QTest::newRow("the first named wins") << "KDE:GNOME" << RegionDesktop::Plasma;
        QTest::newRow("entries match whole") << "GNOME-Flashback" << RegionDesktop::None;
        QTest::newRow("and in case") << "gnome" << RegionDesktop::None;
        QTest::newRow("another desktop") << "XFCE" << RegionDesktop::None;
        QTest::newRow("none named") << "" << RegionDesktop::None;
    }
    void desktopFromCurrentDesktop() {
        QFETCH(QString, currentDesktop);
        QFETCH(RegionDesktop, desktop);
        QCOMPARE(RegionDesktopOf(currentDesktop), desktop);
    }

    void plasmaRegion_data() {
        QTest::addColumn<QByteArray>("localerc");
        QTest::addColumn<QString>("region");
        QTest::newRow("LC_NUMERIC wins")
            << QByteArray("[Formats]\nLC_NUMERIC=de_DE.UTF-8\nLANG=en_US.UTF-8\n") << "de_DE.UTF-8";
        QTest::newRow("LANG alone") << QByteArray("[Formats]\nLANG=en_US.UTF-8") << "en_US.UTF-8";
        QTest::newRow("spaces and CR")
            << QByteArray(" [Formats] \r\n LANG = fr_FR.UTF-8 \r\n") << "fr_FR.UTF-8";
        QTest::newRow("empty LC_NUMERIC: LANG")
            << QByteArray("[Formats]\nLC_NUMERIC=\nLANG=en_US.UTF-8\n") << "en_US.UTF-8";
        QTest::newRow("other groups ignored")
            << QByteArray("[Translations]\nLANG=de_DE.UTF-8\n[Formats]\nuseDetailed=true\n") << "";
        QTest::newRow("after the group") << QByteArray("[Formats]\nLANG=en_US.UTF-8\n[Other]\n"
                                                       "LC_NUMERIC=de_DE.UTF-8\n")
                                         << "en_US.UTF-8";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void plasmaRegion() {
        QFETCH(QByteArray, localerc);
        QFETCH(QString, region);
        QCOMPARE(PlasmaRegion(localerc), region);
    }
};

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tst_DesktopRegion "
                             "gnome|gnome-dconf|gnome-dconf-locked|gnome-without-schema|"
                             "gnome-dconf-without-schema|"
                             "plasma|plasma-folder-made-later|plain "
                             "[QTEST OPTION]...\n");
        return 2;
    }
    const QByteArray session = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;

    // A dconf session keeps the runtime folder its service shares with the programs that read
    // the settings: dconf tells them of a new database through a file in it.
    const bool dconf = session.startsWith("gnome-dconf");
    std::optional<PrivateRuntimeDirectory> runtime;
    if (!dconf)
        runtime.emplace();
    OffscreenScreen screen;
    // The desktop's settings, in scratch files that the tests change from outside: GSettings
    // as a key file, and plasma-localerc; in a dconf session, in the configuration folder
    // that in_private_dconf.sh gave the session and its dconf service.
    QTemporaryDir config;
    if (!dconf) {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }
    std::unique_ptr<QObject> test;
    if (session == "gnome" || session == "gnome-dconf") {
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        test = std::make_unique<GnomeSessionTest>(dconf);
    } else if (session == "gnome-dconf-without-schema") {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        if (!writeDconfRegion(QStringLiteral("'en_US.UTF-8'"))) {
            std::fprintf(stderr, "tst_DesktopRegion: dconf cannot write the region\n");
            return 1;
        }
        test = std::make_unique<GnomeWithoutSchemaTest>();
    } else if (session == "gnome-dconf-locked") {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        const QString site = config.filePath(QStringLiteral("site"));
        const QString profile = config.filePath(QStringLiteral("profile"));
        QFile file(profile);
        if (!setGnomeRegion(QStringLiteral("en_US.UTF-8")) ||
            !compileLockedSiteDatabase(site, config) || !file.open(QIODevice::WriteOnly) ||
            file.write("user-db:user\nfile-db:" + site.toUtf8() + '\n') < 0 || !file.flush()) {
            std::fprintf(stderr, "tst_DesktopRegion: cannot set up dconf's locked site database\n");
            return 1;
        }
        qputenv("DCONF_PROFILE", profile.toUtf8());
        test = std::make_unique<GnomeDconfLockedTest>();
    } else if (session == "gnome-without-schema") {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        test = std::make_unique<GnomeWithoutSchemaTest>();
    } else if (session == "plasma") {
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        test = std::make_unique<PlasmaSessionTest>();
    } else if (session == "plasma-folder-made-later") {
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        qputenv("XDG_CONFIG_HOME", (config.path() + QStringLiteral("/made/later")).toUtf8());
        test = std::make_unique<PlasmaFolderMadeLaterTest>();
    } else if (session == "plain") {
        qunsetenv("XDG_CURRENT_DESKTOP");
        test = std::make_unique<PlainSessionTest>();
    } else {
        std::fprintf(stderr, "tst_DesktopRegion: unknown session '%s'\n", session.constData());
        return 2;
    }
    // A session whose configuration folder is made later starts without it: GSettings' key
    // file would make it.
    const bool settingsBeforeStart = session != "plasma-folder-made-later";
    if (settingsBeforeStart && !session.endsWith("without-schema") && !session.endsWith("locked") &&
        !setGnomeRegion(QStringLiteral("en_US.UTF-8"))) {
        std::fprintf(stderr, "tst_DesktopRegion: gsettings cannot set the region\n");
        return 1;
    }
    if (settingsBeforeStart && !replacePlasmaLocalerc("[Formats]\nLANG=en_US.UTF-8\n")) {
        std::fprintf(stderr, "tst_DesktopRegion: cannot write plasma-localerc\n");
        return 1;
    }

    TApplication application(argc, argv);
    SetUpApplication(application);
    return QTest::qExec(test.get(), argc, argv);
}

#include "tst_DesktopRegion.moc"
