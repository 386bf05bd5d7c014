// SPDX-License-Identifier: MIT
// The icon packer against Qt's own icon reader: every image comes back at
// its size and with its pixels, 256 included, whose size byte is 0.
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the icon packer as a separate process on images written to a temporary directory. Its first
// argument is the icon to write and the others are the images; the tests expect exit code 0 for a
// packed icon and 1 for refused input.
class TestMakeIco : public QObject
{
    Q_OBJECT

private slots:
    void packsEveryImage();
    void refusesWhatIsNoPng_data();
    void refusesWhatIsNoPng();

private:
    QTemporaryDir m_dir;
};

namespace {

int runMakeIco(const QStringList &arguments)
{
    // Gives the exit code, or a negative number if the program crashes or cannot start, so neither
    // passes for a refusal.
    return QProcess::execute(QStringLiteral(TAMBRISK_MAKEICO), arguments);
}

} // namespace

void TestMakeIco::packsEveryImage()
{
    const QList<int> sizes{16, 48, 256};
    QStringList arguments{m_dir.filePath(QStringLiteral("packed.ico"))};
    for (int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        // The hue follows from the size, so two images packed in the wrong order would differ in
        // colour as well.
        image.fill(QColor::fromHsv(size % 360, 255, 255));
        // One transparent corner shows whether the alpha channel survives.
        image.setPixelColor(size - 1, 0, Qt::transparent);
        const QString path = m_dir.filePath(QStringLiteral("%1.png").arg(size));
        QVERIFY(image.save(path));
        arguments << path;
    }
    QCOMPARE(runMakeIco(arguments), 0);

    QImageReader reader(arguments.first(), "ico");
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(sizes.at(i), sizes.at(i)));
        QCOMPARE(image.pixel(0, 0), QColor::fromHsv(sizes.at(i) % 360, 255, 255).rgba());
        QCOMPARE(qAlpha(image.pixel(sizes.at(i) - 1, 0)), 0);
    }
}

void TestMakeIco::refusesWhatIsNoPng_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");

    QTest::newRow("not a png") << QByteArray("GIF89a, not a PNG at all") << QSize();
    // A valid size makes the test write a real PNG of that size; otherwise the raw content is
    // written. 257 is one past the largest size packed above.
    QTest::newRow("larger than 256") << QByteArray() << QSize(257, 257);
}

void TestMakeIco::refusesWhatIsNoPng()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    const QString path = m_dir.filePath(QStringLiteral("input"));
    if (size.isValid()) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The format is named because the path has no suffix to tell it from.
        QVERIFY(image.save(path, "png"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(runMakeIco({m_dir.filePath(QStringLiteral("refused.ico")), path}), 1);
}

QTEST_MAIN(TestMakeIco)
#include "tst_makeico.moc"
