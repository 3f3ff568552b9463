// The user's dconf database as the region watch reads it: databases written by dconf's own
// compiler from key files, and the same files damaged, which must read as "cannot tell"
// (so that GIO's watch is used), never as a value or past the file's end.

#include "DconfString.h"
#include "GvdbFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Runs the database reader on files that dconf and glib-compile-schemas build while the tests run,
// so both programs must be installed. compiled() turns key-file text into the bytes of a database,
// which the tests pass to DconfStringAt as a string. The damage tests patch those bytes with put32
// at offsets that itemsStart and itemCount work out from the file's own header, so these two are
// called only while the header and the table's counts are still whole.
constexpr char kRegion[] = "/system/locale/region";

// The database dconf compiles from a key file of `settings`.
std::string compiled(const QByteArray& settings) {
    QTemporaryDir scratch;
    const QString keyFiles = scratch.filePath(QStringLiteral("keyfiles"));
    const QString database = scratch.filePath(QStringLiteral("user"));
    QFile keyFile(keyFiles + QStringLiteral("/settings"));
    // The folder must exist before a file can be opened in it. The flush is part of the condition
    // because close() returns nothing, so a failed write would go unseen there.
    if (!QDir().mkpath(keyFiles) || !keyFile.open(QIODevice::WriteOnly) ||
        keyFile.write(settings) != settings.size() || !keyFile.flush())
        ADD_FAILURE() << "cannot write the key file in " << keyFiles.toStdString();
    keyFile.close();
    QProcess dconf;
    dconf.start(QStringLiteral("dconf"), {QStringLiteral("compile"), database, keyFiles});
    // The wait also returns false when the program could not be started.
    if (!dconf.waitForFinished(30'000) || dconf.exitStatus() != QProcess::NormalExit ||
        dconf.exitCode() != 0)
        ADD_FAILURE() << "dconf compile failed: " << dconf.readAllStandardError().toStdString();
    QFile file(database);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "dconf compile wrote no " << database.toStdString();
    // The bytes are copied out whole, zeros included, because the scratch folder is deleted on
    // return.
    return file.readAll().toStdString();
}

// Lowest byte first on any machine: 0x40000000 is written as 00 00 00 40. The four bytes must
// already exist, as the string is not grown.
void put32(std::string& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<char>(value >> 8 * i);
}

std::uint32_t get32(const std::string& file, std::size_t at) {
    std::uint32_t value = 0;
    // From the highest byte down; without the unsigned cast, a byte of 0x80 or more could be
    // sign-extended over the bits already gathered.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(file[at + i]);
    return value;
}

// Where the root table's items begin: after its two counts, its filter words and buckets.
std::size_t itemsStart(const std::string& file) {
    const std::uint32_t table = get32(file, 16);
    // Only the low 27 bits of the first word count filter words. A table at 24 with no filter
    // words and 5 buckets has its items at 24 + 8 + 4 * 5 = 52.
    return table + 8 + 4 * ((get32(file, table) & ((1u << 27) - 1)) + get32(file, table + 4));
}

std::size_t itemCount(const std::string& file) {
    // The header's word at 20 is the root table's end, and an item takes 24 bytes: from 52 to 172
    // there are 5.
    return (get32(file, 20) - itemsStart(file)) / 24;
}

const QByteArray kGerman = "[system/locale]\nregion='de_DE.UTF-8'\n";

} // namespace

TEST(DconfString, ReadsTheKeyAsDconfWritesIt) {
    struct Case {
        const char* name;
        QByteArray settings;
        DconfRead read;
        std::string text;
    };
    // A key set to an empty string is Found, not Absent; a key holding another type is CannotTell.
    const Case cases[] = {
        {"set", kGerman, DconfRead::Found, "de_DE.UTF-8"},
        {"among others",
         "[org/gnome/desktop/interface]\nclock-format='12h'\n[system/locale]\nregion='en_GB.UTF-8'"
         "\n[system]\nlocale-extra='x'\n[system/location]\nenabled=true\n",
         DconfRead::Found, "en_GB.UTF-8"},
        {"set empty", "[system/locale]\nregion=''\n", DconfRead::Found, ""},
        {"beyond ASCII", "[system/locale]\nregion='ру_RU'\n", DconfRead::Found, "ру_RU"},
        {"not set", "[org/gnome/desktop/interface]\nclock-format='12h'\n", DconfRead::Absent, ""},
        {"a key of that name elsewhere", "[system/locale/other]\nregion='de_DE.UTF-8'\n",
         DconfRead::Absent, ""},
        {"a number, not a string", "[system/locale]\nregion=5\n", DconfRead::CannotTell, ""},
        {"a list of strings", "[system/locale]\nregion=['de_DE.UTF-8']\n", DconfRead::CannotTell,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DconfString region = DconfStringAt(compiled(c.settings), kRegion);
        EXPECT_EQ(region.read, c.read);
        EXPECT_EQ(region.text, c.text);
    }
    // A folder is a list of the names in it, not a value.
    EXPECT_EQ(DconfStringAt(compiled(kGerman), "/system/locale/").read, DconfRead::CannotTell);
}

TEST(DconfString, DamagedFileCannotBeTold) {
    const std::string database = compiled(kGerman);
    // Without this, a reader that refused every file would pass all the cases below.
    ASSERT_EQ(DconfStringAt(database, kRegion).read, DconfRead::Found);
    struct Damage {
        const char* name;
        void (*apply)(std::string&);
    };
    // 0x40000000 buckets of four bytes make 2^32, which wraps to 0 in 32-bit arithmetic and could
    // slip past a size check. The region's text is 11 bytes long, so its ending zero is at offset
    // 11; 0xc0 occurs in no valid UTF-8.
    const Damage damages[] = {
        {"another signature", [](std::string& f) { f[0] = 'g'; }},
        {"the other byte order", [](std::string& f) { f.replace(0, 8, "raVGtnai"); }},
        {"another version", [](std::string& f) { put32(f, 8, 1); }},
        {"options set", [](std::string& f) { put32(f, 12, 1); }},
        {"root table past the end", [](std::string& f) { put32(f, 20, f.size() + 1); }},
        {"root table ending before it starts",
         [](std::string& f) { put32(f, 20, get32(f, 16) - 1); }},
        {"more buckets than the table holds",
         [](std::string& f) { put32(f, get32(f, 16) + 4, 0x40000000); }},
        {"items cut short", [](std::string& f) { put32(f, 20, get32(f, 20) - 1); }},
        {"every item its own parent",
         [](std::string& f) {
             // Following parents upwards from such an item would never end.
             for (std::size_t i = 0; i < itemCount(f); ++i)
                 put32(f, itemsStart(f) + 24 * i + 4, i);
         }},
        {"a parent past the items",
         [](std::string& f) {
             // 0xffffffff marks an item without a parent and is left alone; the item count is the
             // first index past the last item.
             for (std::size_t i = 0; i < itemCount(f); ++i)
                 if (get32(f, itemsStart(f) + 24 * i + 4) != 0xffffffff)
                     put32(f, itemsStart(f) + 24 * i + 4, itemCount(f));
         }},
        {"names past the end",
         [](std::string& f) {
             for (std::size_t i = 0; i < itemCount(f); ++i)
                 put32(f, itemsStart(f) + 24 * i + 8, 0xffffff00);
         }},
        {"values past the end",
         [](std::string& f) {
             for (std::size_t i = 0; i < itemCount(f); ++i)
                 put32(f, itemsStart(f) + 24 * i + 20, f.size() + 1);
         }},
        {"the string without its zero",
         [](std::string& f) { f[f.find("de_DE.UTF-8") + 11] = 'x'; }},
        {"not UTF-8", [](std::string& f) { f[f.find("de_DE.UTF-8")] = '\xc0'; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A fresh copy each time, so that damages do not add up.
        std::string damaged = database;
        damage.apply(damaged);
        EXPECT_EQ(DconfStringAt(damaged, kRegion).read, DconfRead::CannotTell);
    }
    // The item of another key in the region's folder turned into a copy of the region's.
    std::string twice = compiled(kGerman + "zone='x'\n");
    ASSERT_EQ(DconfStringAt(twice, kRegion).read, DconfRead::Found);
    // Finds an item by the start of its own name, which is stored without its parent's path. The
    // name must be in the table, as nothing else ends the search.
    const auto itemNamed = [&](const char* fragment) {
        std::size_t i = 0;
        while (twice.compare(get32(twice, itemsStart(twice) + 24 * i + 8), std::strlen(fragment),
                             fragment) != 0)
            ++i;
        return itemsStart(twice) + 24 * i;
    };
    // All 24 bytes are copied, parent and name offset included, so two items claim the same path.
    twice.replace(itemNamed("zone"), 24, twice.substr(itemNamed("region"), 24));
    EXPECT_EQ(DconfStringAt(twice, kRegion).read, DconfRead::CannotTell);

    // From the empty file to one lacking only its last byte; none may pass for a database where
    // the key is not set.
    for (std::size_t size = 0; size < database.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
        EXPECT_EQ(DconfStringAt(database.substr(0, size), kRegion).read, DconfRead::CannotTell);
    }
}

TEST(GvdbFile, FindsTheCompiledSchemaByItsName) {
    // The schemas GLib compiles are files of the same format, a table a schema.
    QTemporaryDir scratch;
    QFile schema(scratch.filePath(QStringLiteral("org.gnome.system.locale.gschema.xml")));
    const QByteArray xml =
        R"(<schemalist><schema id="org.gnome.system.locale" path="/system/locale/">
  <key name="region" type="s"><default>''</default></key></schema></schemalist>)";
    ASSERT_TRUE(schema.open(QIODevice::WriteOnly) && schema.write(xml) == xml.size());
    // Closed before the compiler runs, so that the whole text is on disk.
    schema.close();
    QProcess compile;
    compile.start(QStringLiteral("glib-compile-schemas"), {scratch.path()});
    ASSERT_TRUE(compile.waitForFinished(30'000) && compile.exitCode() == 0);
    QFile compiledSchemas(scratch.filePath(QStringLiteral("gschemas.compiled")));
    ASSERT_TRUE(compiledSchemas.open(QIODevice::ReadOnly));
    const std::string file = compiledSchemas.readAll().toStdString();
    const GvdbItem found = GvdbRootItem(file, "org.gnome.system.locale");
    EXPECT_EQ(found.lookup, GvdbLookup::Found);
    // The type of an item that holds a nested table, here the schema's own.
    EXPECT_EQ(found.type, 'H');
    // The beginning of a schema's name must not match it.
    EXPECT_EQ(GvdbRootItem(file, "org.gnome.system").lookup, GvdbLookup::Absent);
}
