// SPDX-License-Identifier: MIT
#include "fakeswayserver.h"
#include "swayboxfocus.h"

#include <QCoreApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QTest>

namespace {

// Expected title for every row and dialog here; the match tells its box from the program's other
// windows by this text.
const QString aboutTitle = QStringLiteral("关于本程序");

// A window event as sway 1.7 sends it, with the fields that matter here.
QByteArray windowEvent(const char *change, qint64 id, qint64 pid, const QString &name)
{
    QJsonObject container{{"id", id}, {"pid", pid}, {"focused", false}, {"type", "floating_con"}};
    // A null QString becomes JSON null, the name of a container that has no title yet.
    // QJsonValue(name) alone would turn it into an empty string.
    container.insert(QStringLiteral("name"), name.isNull() ? QJsonValue() : QJsonValue(name));
    return QJsonDocument(QJsonObject{{"change", change}, {"container", container}}).toJson(QJsonDocument::Compact);
}

// Feeds the events in order to one match, so that what it kept from a "new" event is still there
// when the "title" event comes. Every id returned is collected, not just the first, so a box
// reported twice fails the comparison.
QList<qint64> followAll(SwayBoxMatch &match, const QList<QByteArray> &events)
{
    QList<qint64> found;
    for (const QByteArray &event : events) {
        if (const std::optional<qint64> id = match.follow(QJsonDocument::fromJson(event).object()))
            found.append(*id);
    }
    return found;
}

} // namespace

// The table test drives SwayBoxMatch directly with made-up events; the other two run SwayBoxFocus
// against a fake server in the same process, where the QTRY macros keep the event loop turning for
// both ends.
class TestSwayBoxFocus : public QObject
{
    Q_OBJECT

private slots:
    // Process id 4242 stands for this program in the rows and has to agree with the one given to
    // the match in the test below.
    void findsTheBoxContainer_data()
    {
        QTest::addColumn<QList<QByteArray>>("events");
        QTest::addColumn<QList<qint64>>("found");
        // As sway 1.7 was seen to tell an about box opened over the window
        // in full screen: created without a title, which comes after.
        QTest::newRow("title after creation")
            << QList<QByteArray>{windowEvent("new", 13, 4242, QString()), windowEvent("floating", 13, 4242, QString()),
                                 windowEvent("title", 13, 4242, aboutTitle)}
            << QList<qint64>{13};
        QTest::newRow("title at creation") << QList<QByteArray>{windowEvent("new", 13, 4242, aboutTitle)}
                                           << QList<qint64>{13};
        // The title fits, but 999 is not 4242, so no id may come out.
        QTest::newRow("another program's box")
            << QList<QByteArray>{windowEvent("new", 13, 999, QString()), windowEvent("title", 13, 999, aboutTitle)}
            << QList<qint64>{};
        // An earlier box of the same title is not the one just shown.
        QTest::newRow("a container from before")
            << QList<QByteArray>{windowEvent("title", 9, 4242, aboutTitle), windowEvent("focus", 9, 4242, aboutTitle)}
            << QList<qint64>{};
        QTest::newRow("the main window's change") << QList<QByteArray>{windowEvent(
                                                         "fullscreen_mode", 4, 4242, QStringLiteral("Tambrisk"))}
                                                  << QList<qint64>{};
        // Container 14 is new and of the right process, yet its title differs. The search has to
        // go on past it to 15, which has its title from the start.
        QTest::newRow("another new window of this program")
            << QList<QByteArray>{windowEvent("new", 14, 4242, QString()),
                                 windowEvent("title", 14, 4242, QStringLiteral("自定义时间")),
                                 windowEvent("new", 15, 4242, aboutTitle)}
            << QList<qint64>{15};
    }

    void findsTheBoxContainer()
    {
        QFETCH(QList<QByteArray>, events);
        QFETCH(QList<qint64>, found);
        SwayBoxMatch match(4242, aboutTitle);
        QCOMPARE(followAll(match, events), found);
    }

    // The whole exchange with a compositor that speaks sway's IPC.
    void asksForTheKeyboardOnceTheBoxIsMapped()
    {
        FakeSwayServer server;
        QDialog box;
        box.setWindowTitle(aboutTitle);
        new SwayBoxFocus(&box, server.path());
        // Creating the helper must not connect yet; the connection is expected only after show().
        QVERIFY(!server.accepted());

        box.show();
        QTRY_VERIFY(server.accepted());
        QTRY_COMPARE(server.requests().size(), 1);
        // The type is compared with the plain number, so a wrong value in the SwayIpc enum can't
        // cancel itself out on both sides. The payload is compared as parsed JSON, where spacing
        // makes no difference.
        QCOMPARE(server.requests().at(0).type, quint32(2));
        QCOMPARE(QJsonDocument::fromJson(server.requests().at(0).payload).toVariant(), QVariant(QVariantList{"window"}));

        // The dialog belongs to this very process, so the events need its real id instead of the
        // table's 4242.
        const qint64 pid = QCoreApplication::applicationPid();
        server.send(SwayIpc::Subscribe, QByteArrayLiteral(R"({"success": true})"));
        server.send(SwayIpc::WindowEvent, windowEvent("new", 21, pid, QString()));
        server.send(SwayIpc::WindowEvent, windowEvent("title", 21, pid, aboutTitle));
        QTRY_COMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().at(1).type, quint32(0));
        // The id comes from the events above: 21 in, [con_id=21] out.
        QCOMPARE(server.requests().at(1).payload, QByteArrayLiteral("[con_id=21] focus"));

        // Done once sway has answered.
        server.send(SwayIpc::RunCommand, QByteArrayLiteral(R"([{"success": true}])"));
        QTRY_VERIFY(server.clientGone());
    }

    void letsGoWhenTheBoxCloses()
    {
        FakeSwayServer server;
        QDialog box;
        box.setWindowTitle(aboutTitle);
        new SwayBoxFocus(&box, server.path());
        box.show();
        QTRY_VERIFY(server.accepted());
        box.hide();
        QTRY_VERIFY(server.clientGone());
        // That one request is the subscription. A second would be a focus command for a box
        // already hidden.
        QCOMPARE(server.requests().size(), 1);
    }
};

// QDialog needs a full widget application, which this macro sets up.
QTEST_MAIN(TestSwayBoxFocus)
#include "tst_swayboxfocus.moc"
