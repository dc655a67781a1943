#include "publish/CalendarFinder.h"

#include "../publish/FakeCalDav.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ambrel;

namespace {

const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("secret");

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The calendar as another CalDAV client reads it: "UID<TAB>SUMMARY" lines, sorted.
QStringList peek(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList { qEnvironmentVariable("AMBREL_CALDAV_PEEK") } + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// ambrel-cli --publish against a Radicale server started by the test fixture, read back by another client.
class TestCliPublish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void publishFollowsThePlan();
    void refusedBeforePublishing_data();
    void refusedBeforePublishing();
    void publishCases_data();
    void publishCases();
    void onePublishAtATime();

private:
    Run cli(const QStringList &arguments, const QString &password = kPassword);
    // Starts ambrel-cli with the test's own home and data folder.
    void start(QProcess &process, const QStringList &arguments, const QString &password = kPassword);
    QStringList events() { return peek({ "list", m_calendar.toString(), kUser, kPassword }); }

    QTemporaryDir m_home;
    QUrl m_base;
    QUrl m_calendar;
    QUrl m_fake;
    QUrl m_fakeCalendar;
};

void TestCliPublish::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_base = QUrl(readAll(qEnvironmentVariable("AMBREL_CALDAV_ROOT") + QStringLiteral("/radicale/url")));
    QVERIFY(m_base.isValid());
    DavConnection connection(kUser, kPassword);
    const CalendarSearch search = findCalendars(connection, m_base);
    QVERIFY2(!search.home.isEmpty(), qPrintable(search.failure ? search.failure->text : QString()));
    const Refusable<QUrl> calendar = createCalendar(connection, search.home, QStringLiteral("Command line"));
    QVERIFY2(!calendar.refused(), qPrintable(calendar.failure() ? calendar.refusal().text : QString()));
    m_calendar = *calendar;
    m_fake = QUrl(readAll(qEnvironmentVariable("AMBREL_CALDAV_ROOT") + QStringLiteral("/fake/url")));
    DavConnection fake(kUser, kPassword);
    const Refusable<QUrl> fakeCalendar
        = createCalendar(fake, m_fake.resolved(QUrl(QStringLiteral("/home/"))), QString());
    QVERIFY(!fakeCalendar.refused());
    m_fakeCalendar = *fakeCalendar;
}

Run TestCliPublish::cli(const QStringList &arguments, const QString &password)
{
    QProcess process;
    start(process, arguments, password);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return Run { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
        QString::fromUtf8(process.readAllStandardError()) };
}

void TestCliPublish::start(QProcess &process, const QStringList &arguments, const QString &password)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The record goes to a data folder of the test's own, never the person's.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("AMBREL_PASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_home.path());
    process.start(QStringLiteral(AMBREL_CLI_PATH),
        QStringList { "--today", "2024-06-03", "--week", "1111100", "--begins", "09:00", "--ends", "17:00" }
            + arguments);
}

void TestCliPublish::publishFollowsThePlan()
{
    const QString file = m_home.filePath(QStringLiteral("plan.ambrel"));
    const QByteArray header = "Ambrel project 1\nName: NAME\nStart: right away\nWorking week: on\nId: 0c1d\n\n";
    auto plan = [&](const QByteArray &name, const QByteArray &tasks) {
        writeFile(file, QByteArray(header).replace("NAME", name) + tasks);
    };
    const QStringList publish { file, "--publish", m_calendar.toString(), "--user", kUser };
    peek({ "add", m_calendar.toString(), kUser, kPassword, "foreign-1", "Someone else's" });

    plan("House", "Walls + 3\nPaint + 1\n");
    Run run = cli(publish);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("2 new, 0 changed, 0 removed, 0 unchanged"));
    const QStringList now = events();
    QCOMPARE(now.size(), 3);

    // The project's Id, not its name, makes the UIDs: a rename changes the events in place.
    plan("Home", "Walls + 3\nPaint + 1\n");
    QCOMPARE(cli(publish).out, QStringLiteral("0 new, 2 changed, 0 removed, 0 unchanged"));
    const QStringList renamed = events();
    QCOMPARE(renamed.size(), 3);
    for (int i = 0; i < now.size(); ++i)
        QCOMPARE(renamed[i].section(QLatin1Char('\t'), 0, 0), now[i].section(QLatin1Char('\t'), 0, 0));

    // An event edited on the server is named and left, until --overwrite.
    const QString walls = renamed.filter(QStringLiteral("Walls")).first().section(QLatin1Char('\t'), 0, 0);
    peek({ "edit", m_calendar.toString(), kUser, kPassword, walls, "Moved by hand" });
    run = cli(publish);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Walls")), qPrintable(run.err));
    QVERIFY(events().filter(QStringLiteral("Moved by hand")).size() == 1);
    QCOMPARE(cli(publish + QStringList { "--overwrite" }).exitCode, 0);
    QVERIFY(events().filter(QStringLiteral("Moved by hand")).isEmpty());

    // A wrong password publishes nothing and says so; the password never shows.
    plan("Home", "Walls + 3\n");
    run = cli(publish, QStringLiteral("not the password"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.err.isEmpty() && !run.err.contains(QStringLiteral("not the password")));
    QCOMPARE(events().size(), 3);
}

void TestCliPublish::refusedBeforePublishing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("server, not a calendar") << QStringList { "--publish", "BASE", "--user", kUser } << "CALENDAR";
    QTest::newRow("plain http elsewhere")
        << QStringList { "--publish", "http://calendar.example/cal/", "--user", kUser } << "plain http";
    QTest::newRow("no user") << QStringList { "--publish", "BASE" } << "--user";
    QTest::newRow("overwrite alone") << QStringList { "--overwrite" } << "--publish";
    QTest::newRow("another user in the address") << QStringList { "--publish", "http://anna@127.0.0.1/cal/",
        "--user", kUser } << "differs from the user anna";
    QTest::newRow("not a fingerprint")
        << QStringList { "--publish", "BASE", "--user", kUser, "--trust-certificate", "AB:CD" } << "SHA-256";
}

void TestCliPublish::refusedBeforePublishing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("BASE"), m_base.toString());
    const QString file = m_home.filePath(QStringLiteral("tasks.txt"));
    writeFile(file, "Design + 3\n");
    const Run run = cli(QStringList { file } + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // A server's address lists the calendars that can be published to.
    message.replace(QStringLiteral("CALENDAR"), m_calendar.toString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestCliPublish::publishCases_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE: a project file; COPY: a copy of it, published before
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("user and password in the address, no --user")
        << QStringList { "FILE", "--publish", "http://tester:secret@FAKE" } << QByteArray() << 0 << "";
    QTest::newRow("a folder that is not there")
        << QStringList { "FILE", "--ics", "HOME/no/such/out.ics" } << QByteArray() << 1
        << "the folder HOME/no/such does not exist";
    QTest::newRow("the listing says it is no calendar")
        << QStringList { "FILE", "--publish", "http://FAKE", "--user", kUser }
        << QByteArray(R"({"kind":"plain","depth":"1","count":1})") << 2 << "is not a calendar";
    QTest::newRow("a copy of a published file") << QStringList { "COPY", "--publish", "http://FAKE", "--user",
        kUser } << QByteArray() << 0 << "FILE was published";
}

// Cases on the fake server: the password in an address goes to no file and no message, a missing folder is
// not made, the listing's word on the calendar counts, and a copy of a published project file is named.
void TestCliPublish::publishCases()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("plan.ambrel"));
    writeFile(
        file, "Ambrel project 1\nName: House\nStart: right away\nWorking week: on\nId: c0p7\n\nWalls + 3\n");
    const QString copy = folder.filePath(QStringLiteral("copy.ambrel"));
    QFile::copy(file, copy);
    const QString fake = m_fakeCalendar.toString().mid(QStringLiteral("http://").size());
    fakeServerControl(m_fake, QStringLiteral("/_heal"));
    if (arguments.first() == QLatin1String("COPY"))
        QCOMPARE(cli({ file, "--publish", m_fakeCalendar.toString(), "--user", kUser }).exitCode, 0);
    if (!fault.isEmpty())
        fakeServerControl(m_fake, QStringLiteral("/_fault"), fault);
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("FAKE"), fake).replace(QStringLiteral("HOME"), folder.path());
        argument.replace(QStringLiteral("FILE"), file).replace(QStringLiteral("COPY"), copy);
    }
    message.replace(QStringLiteral("HOME"), folder.path()).replace(QStringLiteral("FILE"), file);
    // The password in the address wins over the one in the environment.
    const Run run
        = cli(arguments, arguments.join(' ').contains("secret@") ? QStringLiteral("not it") : kPassword);
    QVERIFY2(run.exitCode == exitCode && run.err.contains(message), qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("secret")));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("no"))));
    QDirIterator stored(m_home.filePath(QStringLiteral("data")), QDir::Files, QDirIterator::Subdirectories);
    while (stored.hasNext())
        QVERIFY2(!readAll(stored.next()).contains(QStringLiteral("secret")), qPrintable(stored.filePath()));
}

// A second publish of the same project to the same calendar waits a few seconds, then names the first.
void TestCliPublish::onePublishAtATime()
{
    const QString file = m_home.filePath(QStringLiteral("twice.ambrel"));
    writeFile(file, "Ambrel project 1\nName: Twice\nStart: right away\nWorking week: on\nId: 2ce\n\nA + 1\n");
    fakeServerControl(m_fake, QStringLiteral("/_heal"));
    fakeServerControl(
        m_fake, QStringLiteral("/_fault"), R"({"kind":"slow","depth":"1","count":1,"delay":7})");
    const QStringList arguments { file, "--publish", m_fakeCalendar.toString(), "--user", kUser };
    const auto requests = [this] {
        return QJsonDocument::fromJson(fakeServerControl(m_fake, QStringLiteral("/_log"))).array().size();
    };
    const auto before = requests();
    QProcess first;
    start(first, arguments);
    // Once the server has heard from the first, it holds the lock; a slow start must not let the second win.
    QTRY_VERIFY_WITH_TIMEOUT(requests() > before, 30'000);
    QTest::qWait(1'000);
    const Run second = cli(arguments);
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains(QStringLiteral("Another publish"))
            && second.err.contains(QStringLiteral("process")),
        qPrintable(second.err));
    QVERIFY(first.waitForFinished(30'000));
}

QTEST_GUILESS_MAIN(TestCliPublish)
#include "tst_clipublish.moc"
