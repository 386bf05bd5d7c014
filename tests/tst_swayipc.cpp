// SPDX-License-Identifier: MIT
#include "fakeswayserver.h"
#include "swayipc.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Checks sway's message framing first on plain byte arrays, one way through encodeSwayIpcMessage
// and the other through takeSwayIpcMessage, then through SwayIpc on a real local socket. The fake
// server lives in the same thread as the client, so each wait is a QTRY macro that runs the event
// loop for both. The metatype lets a message recorded by QSignalSpy be read back with value().
Q_DECLARE_METATYPE(SwayIpcMessage)

class TestSwayIpc : public QObject
{
    Q_OBJECT

private slots:
    // The length counts the payload alone, not the 14 bytes of header before it: ["window"] has 10
    // characters, hence \x0a.
    void messageIsFramedInHostOrder()
    {
        // Type 2 with a payload of 10 bytes, both little-endian on x86.
        const QByteArray expected = QByteArrayLiteral("i3-ipc\x0a\0\0\0\x02\0\0\0[\"window\"]");
        QCOMPARE(encodeSwayIpcMessage({2, QByteArrayLiteral("[\"window\"]")}), expected);
    }

    void takesOnlyWholeMessages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("payloads");
        QTest::addColumn<QByteArray>("left");
        // Length 2 and type 0x80000003, low byte first; the high bit marks an event. The literal
        // macro keeps the zero bytes inside, where a plain C string would end at the first.
        const QByteArray first = QByteArrayLiteral("i3-ipc\x02\0\0\0\x03\0\0\x80{}");
        const QByteArray second = QByteArrayLiteral("i3-ipc\x03\0\0\0\0\0\0\0[1]");
        // Nine of the 14 header bytes: nothing may be taken or dropped.
        QTest::newRow("half a header") << first.left(9) << QList<QByteArray>() << first.left(9);
        // A complete header, but only one of the two payload bytes it announces.
        QTest::newRow("payload still coming") << first.left(15) << QList<QByteArray>() << first.left(15);
        // Length 0 is still a message: the list holds one empty payload, which differs from an
        // empty list.
        QTest::newRow("empty payload") << QByteArrayLiteral("i3-ipc\0\0\0\0\0\0\0\0")
                                       << QList<QByteArray>{QByteArray()} << QByteArray();
        QTest::newRow("two and a part") << first + second + second.left(3)
                                        << QList<QByteArray>{"{}", "[1]"} << second.left(3);
    }

    void takesOnlyWholeMessages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, payloads);
        QFETCH(QByteArray, left);
        QList<QByteArray> taken;
        // Each call has to cut its message off the front of bytes, or this loop would never end;
        // it stops at the first incomplete one, which stays in bytes.
        while (std::optional<SwayIpcMessage> message = takeSwayIpcMessage(bytes))
            taken.append(message->payload);
        QCOMPARE(taken, payloads);
        QCOMPARE(bytes, left);
    }

    void sendsAndReceivesOverTheSocket()
    {
        FakeSwayServer server;
        SwayIpc ipc(nullptr);
        QVERIFY(ipc.open(server.path()));
        QSignalSpy received(&ipc, &SwayIpc::received);
        QSignalSpy closed(&ipc, &SwayIpc::closed);
        QTRY_VERIFY(server.accepted());
        ipc.send(SwayIpc::Subscribe, QByteArrayLiteral("[\"window\"]"));
        QTRY_COMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().type, quint32(2));
        QCOMPARE(server.requests().first().payload, QByteArrayLiteral("[\"window\"]"));

        // A reply and an event in one write, as sway may send them.
        const QByteArray event(5000, 'x');
        server.send(SwayIpc::Subscribe, QByteArrayLiteral("{\"success\": true}"));
        server.send(SwayIpc::WindowEvent, event);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(1).first().value<SwayIpcMessage>().type, quint32(0x80000003));
        // However the socket splits the 5000 bytes, they have to arrive as one message.
        QCOMPARE(received.at(1).first().value<SwayIpcMessage>().payload, event);
        QCOMPARE(closed.size(), 0);
    }

    void tellsWhenTheCompositorGoes()
    {
        // Held by pointer so that it can be destroyed while the client lives on.
        auto server = std::make_unique<FakeSwayServer>();
        SwayIpc ipc(nullptr);
        QVERIFY(ipc.open(server->path()));
        QSignalSpy closed(&ipc, &SwayIpc::closed);
        QTRY_VERIFY(server->accepted());
        server.reset();
        QTRY_COMPARE(closed.size(), 1);
    }

    void noSocketIsNoConnection()
    {
        SwayIpc ipc(nullptr);
        QVERIFY(!ipc.open(QDir::temp().filePath(QStringLiteral("no-such-sway-socket"))));
    }
};

// Sockets and signals need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestSwayIpc)
#include "tst_swayipc.moc"
