#include "publish/PublishTargets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ambrel;

// Where each project publishes, and the certificates trusted, as the data folder keeps them.
class TestPublishTargets : public QObject {
    Q_OBJECT

private slots:
    void targetsAreKeptPerProject_data();
    void targetsAreKeptPerProject();
    void trustedCertificatesAccumulate();
    void noPasswordKeptAndOwnerOnly_data();
    void noPasswordKeptAndOwnerOnly();
};

void TestPublishTargets::targetsAreKeptPerProject_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("calendar");
    QTest::newRow("plain") << "anna" << "https://dav.example/anna/work/";
    QTest::newRow("line breaks and tabs cannot make lines") << "anna\nCalendar: https://evil/\t"
                                                            << "https://dav.example/a%20b/Caf%C3%A9/";
    QTest::newRow("no user") << "" << "http://127.0.0.1:5232/x/";
}

void TestPublishTargets::targetsAreKeptPerProject()
{
    QFETCH(QString, user);
    QFETCH(QString, calendar);
    QTemporaryDir data;
    const PublishTarget target { QUrl(QStringLiteral("https://dav.example/")), user, QUrl(calendar) };
    QVERIFY(!loadPublishTarget(data.path(), QStringLiteral("id-1")));
    QVERIFY(!savePublishTarget(data.path() + QStringLiteral("/made"), QStringLiteral("id-1"), target));
    const std::optional<PublishTarget> back = loadPublishTarget(data.path() + QStringLiteral("/made"), QStringLiteral("id-1"));
    QVERIFY(back);
    QCOMPARE(back->server, target.server);
    QCOMPARE(back->user, user);
    QCOMPARE(back->calendar, target.calendar);
    // Another project, the same folder: nothing of the first one's.
    QVERIFY(!loadPublishTarget(data.path() + QStringLiteral("/made"), QStringLiteral("id-2")));
}

void TestPublishTargets::trustedCertificatesAccumulate()
{
    QTemporaryDir data;
    const QByteArray first = "AA:BB:CC";
    const QByteArray second = "DD:EE:FF";
    QVERIFY(loadTrustedCertificates(data.path()).isEmpty());
    QVERIFY(!saveTrustedCertificate(data.path(), QStringLiteral("Dav.Example"), first));
    QVERIFY(!saveTrustedCertificate(data.path(), QStringLiteral("dav.example"), second));
    QVERIFY(!saveTrustedCertificate(data.path(), QStringLiteral("other.example"), first));
    const QHash<QString, QSet<QByteArray>> trusted = loadTrustedCertificates(data.path());
    QCOMPARE(trusted.value(QStringLiteral("dav.example")), (QSet<QByteArray> { first, second }));
    QCOMPARE(trusted.value(QStringLiteral("other.example")), QSet<QByteArray> { first });
}

void TestPublishTargets::noPasswordKeptAndOwnerOnly_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("saved now") << false;
    QTest::newRow("an earlier version's file, read") << true;
}

// A password typed into the address never stays in a file; the files and folders are the owner's alone.
void TestPublishTargets::noPasswordKeptAndOwnerOnly()
{
    QFETCH(bool, earlierFile);
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("made/deeper"));
    const QUrl server(QStringLiteral("http://alice:s3cret@dav.example/"));
    const QUrl calendar(QStringLiteral("http://alice:s3cret@dav.example/cal/"));
    if (earlierFile) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/publish-target-")
            + QString::fromLatin1(
                QCryptographicHash::hash("id-1", QCryptographicHash::Sha256).toHex().left(24))
            + QStringLiteral(".txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Ambrel publish target 1\nProject: id-1\nServer: " + server.toEncoded()
            + "\nUser: alice\nCalendar: " + calendar.toEncoded() + "\n");
    } else {
        QVERIFY(!savePublishTarget(
            folder, QStringLiteral("id-1"), { server, QStringLiteral("alice"), calendar }));
    }
    auto fileHoldsNoPassword = [&] {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        QFile file(files.value(0).filePath());
        return files.size() == 1 && file.open(QIODevice::ReadOnly) && !file.readAll().contains("s3cret");
    };
    QCOMPARE(fileHoldsNoPassword(), !earlierFile);
    const std::optional<PublishTarget> back = loadPublishTarget(folder, QStringLiteral("id-1"));
    QVERIFY(back);
    QCOMPARE(back->server, QUrl(QStringLiteral("http://dav.example/")));
    QCOMPARE(back->calendar, QUrl(QStringLiteral("http://dav.example/cal/")));
    QVERIFY(fileHoldsNoPassword());
    if (!earlierFile) {
        QFile file(QDir(folder).entryInfoList(QDir::Files).first().filePath());
        QCOMPARE(file.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        for (const QString &made : { folder, data.filePath(QStringLiteral("made")) })
            QCOMPARE(QFile::permissions(made) & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }
}

QTEST_GUILESS_MAIN(TestPublishTargets)
#include "tst_publishtargets.moc"
