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
