// SPDX-License-Identifier: MIT
#include "fontsubstitutes.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

namespace {

// The cut faces' families, for the boxes' face that follows the first frame.
QStringList &cutFaceFamilies()
{
    static QStringList families;
    return families;
}

// The families of the fonts found in the folder, loaded for this program.
QStringList loadFontsIn(const QString &folder)
{
    QStringList families;
    const QDir directory(folder);
    // Picked by suffix here: a name filter would compile a regular
    // expression, which alone maps half a megabyte of its library.
    for (const QString &name : directory.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".otf")))
            families += QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(directory.filePath(name)));
    }
    families.removeDuplicates();
    return families;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Boxes and menus keep the desktop's face, and follow it when it changes;
// the characters it lacks come from the cut before the full installed
// collection, also in the window's title bar.
void preferForMissingCharacters(const QStringList &families)
{
    const QFont desktop = QGuiApplication::font();
    const QString face = QFontInfo(desktop).family();
    // Qt tries the fallbacks below before it resolves an alias such as
    // "Sans Serif", which names no installed family.
    if (face.compare(desktop.family(), Qt::CaseInsensitive) != 0)
        QFont::insertSubstitution(desktop.family(), face);
    for (const QString &family : families) {
        QFontDatabase::addApplicationFallbackFontFamily(QChar::Script_Han, family);
        // Full-width punctuation outside a Han run counts as common text.
        QFontDatabase::addApplicationFallbackFontFamily(QChar::Script_Common, family);
    }
    // Added last to be tried first: Latin text asked of a family that is
    // not installed stays in the desktop's face.
    QFontDatabase::addApplicationFallbackFontFamily(QChar::Script_Common, face);
}
#else
// Boxes and menus use the desktop's face, whose missing CJK characters
// Qt would otherwise take from the full installed collection.
void preferForMissingCharacters(const QStringList &families)
{
    QFont font = QGuiApplication::font();
    // The desktop's face by its real name: an alias such as "Sans Serif"
    // is no family of its own and would leave the cut face first.
    font.setFamilies(QStringList{QFontInfo(font).family()} + families);
    QGuiApplication::setFont(font);
}
#endif

} // namespace

void registerFontSubstitutes(const QString &fontFolder)
{
    const QStringList cutFaces = loadFontsIn(fontFolder);
    cutFaceFamilies() = cutFaces;
    // The monospaced Noto face keeps half-width Latin text and fixed-width
    // digits, so the help line and the large number keep their designed widths.
    QFont::insertSubstitutions(QStringLiteral("宋体"), QStringList{QStringLiteral("SimSun")} + cutFaces + QStringList{
        QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei Mono"),
    });
    QFont::insertSubstitutions(QStringLiteral("黑体"), QStringList{QStringLiteral("SimHei")} + cutFaces + QStringList{
        QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei Mono"),
    });
}

void preferCutFacesInBoxes()
{
    if (!cutFaceFamilies().isEmpty())
        preferForMissingCharacters(cutFaceFamilies());
}
