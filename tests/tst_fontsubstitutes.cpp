// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "applicationtestmain.h"
#include "design.h"
#include "desktopface.h"
#include "fontsubstitutes.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

// This must be the family name the cut font files report. designedFacesAreTheCut compares it
// exactly, while the family lists of familiesDrawing hold it in lower case.
const QString cutFamily = QStringLiteral("Tambrisk Sans Mono CJK SC");
const QString installedFamily = QStringLiteral("Noto Sans Mono CJK SC");

// Given to the test main at the end of the file. The tests below need both steps: the first for
// designFont to land on the cut, the second for the application font to take Han characters from
// it.
void setUpCutFaces()
{
    registerFontSubstitutes(QStringLiteral(TAMBRISK_FONT_DIR));
    preferCutFacesInBoxes();
}

// Every text the main window, its controls and its menus show.
QStringList windowTexts(const TForm1 &form)
{
    QStringList texts;
    // findChildren goes through all levels but leaves out the form itself, so the window title is
    // not collected. Reading the property by name covers every class that has a "text"; an object
    // without one gives an invalid QVariant, which the type check skips.
    for (const QObject *object : form.findChildren<QObject *>()) {
        if (const QVariant text = object->property("text"); text.typeId() == QMetaType::QString)
            texts += text.toString();
    }
    // A combo box's "text" is not its list, so the rows are added one by one. Repeated texts do no
    // harm, as the caller only looks up their characters.
    for (const QComboBox *list : form.findChildren<QComboBox *>()) {
        for (int row = 0; row < list->count(); ++row)
            texts += list->itemText(row);
    }
    texts.removeAll(QString());
    return texts;
}

// The cut faces' own files, without the fallbacks a QFont would add.
QList<QRawFont> cutFaceFiles()
{
    // The size of 12 has no bearing on which characters a face supports. A file that cannot be
    // loaded still gives an entry, an invalid QRawFont, so callers must check isValid().
    QList<QRawFont> faces;
    const QDir folder(QStringLiteral(TAMBRISK_FONT_DIR));
    for (const QString &name : folder.entryList({QStringLiteral("*.otf")}, QDir::Files))
        faces += QRawFont(folder.filePath(name), 12);
    return faces;
}

// The image takes its size from the font's own metrics, with 4 pixels to spare on each side. Two
// fonts that differ in advance or height therefore give images of different sizes, and comparing
// them fails even where the glyphs look alike.
QImage rendered(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::yellow);
    painter.drawText(4, 4 + metrics.ascent(), text);
    return image;
}

// The families the text is drawn in, sorted and in lower case (Qt's font
// substitutions name families so).
QStringList familiesDrawing(const QString &text, const QFont &font = QGuiApplication::font())
{
    // Glyph runs exist only after a line has been laid out between beginLayout and endLayout. The
    // line is given no width, so it takes the whole text and nothing is wrapped out of sight.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families += run.rawFont().familyName().toLower();
    // A text that changes face and back gives several runs of one family. Without duplicates and
    // in sorted order, two lists are equal whenever the same faces were used, whatever their order
    // in the text.
    families.removeDuplicates();
    families.sort();
    return families;
}

// The system font may carry a generic name; QFontInfo gives the face it really resolves to, which
// is the name glyph runs report.
QString desktopFamily()
{
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

// The families named, with "desktop" standing for the desktop's own face
// and "cut" for the cut one, as familiesDrawing gives them.
QStringList facesNamed(const QStringList &names, const QString &desktop)
{
    // With the desktop's face being "DejaVu Sans", {"desktop", "cut"} becomes {"dejavu sans",
    // "tambrisk sans mono cjk sc"}. Names are not made unique here, so a row must list each face
    // once to match familiesDrawing.
    QStringList families;
    for (const QString &name : names)
        families += (name == QLatin1String("desktop") ? desktop : name == QLatin1String("cut") ? cutFamily : name).toLower();
    families.sort();
    return families;
}

} // namespace

// Checks that the cut faces stand in for the designed families without a visible difference.
// Family names come from QFontInfo or from the glyph runs of a layout, and pixels from rendered().
// The two complement each other: names tell which face drew a text, pixels whether the result is
// the same. Expected values mostly come from Qt itself at run time, so the tests need the
// installed Noto face beside the cut.
class TestFontSubstitutes : public QObject
{
    Q_OBJECT

private slots:
    void designedFacesAreTheCut_data();
    void designedFacesAreTheCut();
    void designFontsDrawAsTheDesignedFamily_data();
    void designFontsDrawAsTheDesignedFamily();
    void fixedTextFontsDrawAsTheDesignedFamily_data();
    void fixedTextFontsDrawAsTheDesignedFamily();
    void unknownFamilyIsLeftToQt();
    void windowTextsAreInTheCut();
    void cutDrawsAsTheInstalledFace_data();
    void cutDrawsAsTheInstalledFace();
    void boxesTakeOnlyMissingCharactersFromTheCut_data();
    void boxesTakeOnlyMissingCharactersFromTheCut();
    void charactersTheCutLacksDrawInBoxes();
    void desktopFaceIsWhereQtsSearchLands_data();
    void desktopFaceIsWhereQtsSearchLands();
};

void TestFontSubstitutes::designedFacesAreTheCut_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::newRow("宋体") << QStringLiteral("宋体") << false;
    QTest::newRow("黑体 bold") << QStringLiteral("黑体") << true;
}

// QFontInfo tells what the font was matched to. The QFont's own family would only repeat the
// request and pass even if no cut face were registered.
void TestFontSubstitutes::designedFacesAreTheCut()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    const QFontInfo face(designFont(family, 12, bold));
    QCOMPARE(face.family(), cutFamily);
    QCOMPARE(face.bold(), bold);
}

// Asking for the stand-ins directly must draw every character in the face
// Qt's own search for the designed family finds, the characters missing
// from the cut ones too: Hangul is in the installed Noto face only, Thai
// in neither.
void TestFontSubstitutes::designFontsDrawAsTheDesignedFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    // Each family is tied to the one weight it is tested in, so the two pairs and four scripts
    // make eight rows.
    for (const auto &[family, bold] : {std::pair{QStringLiteral("宋体"), false}, std::pair{QStringLiteral("黑体"), true}}) {
        QTest::addRow("%s, digits", qPrintable(family)) << family << bold << QStringLiteral("0379");
        QTest::addRow("%s, Han", qPrintable(family)) << family << bold << QStringLiteral("倒计时");
        QTest::addRow("%s, Hangul", qPrintable(family)) << family << bold << QStringLiteral("오전");
        QTest::addRow("%s, Thai", qPrintable(family)) << family << bold << QStringLiteral("ก่อนเที่ยง");
    }
}

void TestFontSubstitutes::designFontsDrawAsTheDesignedFamily()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFont asked(family);
    asked.setPixelSize(56);
    asked.setBold(bold);
    const QFont design = designFont(family, 56, bold);
    // Families are compared before pixels, so that a wrong fallback is reported by name and not
    // just as two unequal images.
    QCOMPARE(familiesDrawing(text, design), familiesDrawing(text, asked));
    QCOMPARE(rendered(design, text), rendered(asked, text));
}

// The window's fixed texts lose nothing with the fallbacks left out.
void TestFontSubstitutes::fixedTextFontsDrawAsTheDesignedFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::newRow("help line") << QStringLiteral("宋体") << 12 << false
                               << QStringLiteral("功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序");
    QTest::newRow("large number") << QStringLiteral("黑体") << 467 << true << QStringLiteral("0379");
    // The minus sign and all ten digits, so every character of a count is compared.
    QTest::newRow("long count") << QStringLiteral("黑体") << 200 << true << QStringLiteral("-1234567890");
}

void TestFontSubstitutes::fixedTextFontsDrawAsTheDesignedFamily()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFont asked(family);
    asked.setPixelSize(pixels);
    asked.setBold(bold);
    // Unlike designFont, this font is built without the fallbacks, so a character its face lacked
    // would show up here as a different family or different pixels.
    const QFont fixed = fixedTextFont(family, pixels, bold);
    QCOMPARE(familiesDrawing(text, fixed), familiesDrawing(text, asked));
    QCOMPARE(rendered(fixed, text), rendered(asked, text));
}

void TestFontSubstitutes::unknownFamilyIsLeftToQt()
{
    QCOMPARE(installedStandIns(QStringLiteral("No Such Face")), QStringList{QStringLiteral("No Such Face")});
}

// A text added where the build does not look for the characters would fall
// back to the full installed collection, and its megabytes with it.
void TestFontSubstitutes::windowTextsAreInTheCut()
{
    TForm1 form;
    // The options panel's texts too, built as its first showing builds it.
    form.optionsPanel();
    const QStringList texts = windowTexts(form);
    // Two known texts show that the collection worked. With an empty list the loops below would
    // check nothing and still pass.
    QVERIFY(texts.contains(QStringLiteral("0379")));
    QVERIFY(texts.contains(QStringLiteral("最后10秒声音提示")));
    const QList<QRawFont> faces = cutFaceFiles();
    // One face for each weight. An empty folder would otherwise let the loop pass without a single
    // check.
    QCOMPARE(faces.size(), 2);
    for (const QRawFont &face : faces) {
        QVERIFY(face.isValid());
        for (const QString &text : texts) {
            // toUcs4 joins surrogate pairs, so a character beyond the Basic Multilingual Plane is
            // looked up whole. Each character must be in both faces, whichever weight its control
            // uses.
            for (const char32_t character : text.toUcs4())
                QVERIFY2(face.supportsCharacter(character),
                         qPrintable(QStringLiteral("U+%1 of \"%2\"").arg(QString::number(character, 16), text)));
        }
    }
}

void TestFontSubstitutes::cutDrawsAsTheInstalledFace_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::newRow("help line") << 12 << false << QStringLiteral("功能键操作说明：F1开始 F2停止 F3倒计时选项设定");
    QTest::newRow("options title") << 14 << true << QStringLiteral("倒计时选项设定");
    QTest::newRow("clock line") << 56 << true << QStringLiteral("0:12:59 AM");
    QTest::newRow("large number") << 467 << true << QStringLiteral("0379");
    QTest::newRow("long count") << 200 << true << QStringLiteral("-1234567890");
}

void TestFontSubstitutes::cutDrawsAsTheInstalledFace()
{
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    const QFont cut = designFont(cutFamily, pixels, bold);
    const QFont installed = designFont(installedFamily, pixels, bold);
    // If the installed family were absent, Qt would put another face in its place, and the pixel
    // comparison would say nothing about the Noto face.
    QCOMPARE(QFontInfo(installed).family(), installedFamily);
    QCOMPARE(rendered(cut, text), rendered(installed, text));
}

void TestFontSubstitutes::boxesTakeOnlyMissingCharactersFromTheCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("faces");
    QTest::newRow("Han") << QStringLiteral("确定") << QStringList{"cut"};
    QTest::newRow("full-width punctuation") << QStringLiteral("：？") << QStringList{"cut"};
    QTest::newRow("Latin") << QStringLiteral("Cancel") << QStringList{"desktop"};
    QTest::newRow("full-width colon after Latin") << QStringLiteral("OK：") << QStringList{"desktop", "cut"};
    // The digits come from the desktop's face even between Han characters: the choice goes by
    // character, not by the run around it.
    QTest::newRow("digits in a Han run") << QStringLiteral("最后10秒") << QStringList{"desktop", "cut"};
}

// familiesDrawing is called without a font and so uses the application font, the one that
// preferCutFacesInBoxes is there to change.
void TestFontSubstitutes::boxesTakeOnlyMissingCharactersFromTheCut()
{
    QFETCH(QString, text);
    QFETCH(QStringList, faces);
    QCOMPARE(familiesDrawing(text), facesNamed(faces, desktopFamily()));
}

// Input may hold any characters: those neither face has come from the
// installed ones, as they would without the cut.
void TestFontSubstitutes::charactersTheCutLacksDrawInBoxes()
{
    const QString hangul = QStringLiteral("확인");
    const QStringList families = familiesDrawing(hangul);
    // An empty list would pass both of the checks that follow.
    QVERIFY(!families.isEmpty());
    QVERIFY(!families.contains(cutFamily.toLower()));
    QVERIFY(!families.contains(desktopFamily().toLower()));
    QTextLayout layout(hangul, QGuiApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Glyph 0 is a font's sign for a missing character. A family name alone does not show that the
    // character was really found, so each glyph is checked too.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY(glyph != 0);
    }
}

void TestFontSubstitutes::desktopFaceIsWhereQtsSearchLands_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("desktop's font") << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QTest::newRow("sans-serif") << QStringLiteral("sans-serif");
    QTest::newRow("Serif") << QStringLiteral("Serif");
    QTest::newRow("Monospace") << QStringLiteral("Monospace");
    QTest::newRow("installed family") << QStringLiteral("DejaVu Sans");
}

void TestFontSubstitutes::desktopFaceIsWhereQtsSearchLands()
{
    QFETCH(QString, family);
    const QFont font(family);
    // The expected name is asked of Qt and not written down, since the installed fonts decide it.
    QCOMPARE(desktopFaceFamily(font), QFontInfo(font).family());
}

TAMBRISK_TEST_MAIN(TestFontSubstitutes, setUpCutFaces)

#include "tst_fontsubstitutes.moc"
