// SPDX-License-Identifier: MIT
#include "fontsubstitutes.h"

#include "desktopface.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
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
    // would leave the cut face first.
    font.setFamilies(QStringList{desktopFaceFamily(font)} + families);
    QGuiApplication::setFont(font);
}

// The stand-ins found for each family asked for, once per set of fonts.
QHash<QString, QStringList> &resolvedFaces()
{
    static QHash<QString, QStringList> faces;
    return faces;
}

// By its own name, as Qt's font database holds it; a search by
// QFontDatabase::families() would build every installed family's name.
bool isInstalled(const QString &family)
{
    return !QFontDatabase::styles(family).isEmpty();
}

} // namespace

void registerFontSubstitutes(const QString &fontFolder)
{
    const QStringList cutFaces = loadFontsIn(fontFolder);
    cutFaceFamilies() = cutFaces;
    resolvedFaces().clear();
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

QStringList installedStandIns(const QString &family)
{
    QStringList &faces = resolvedFaces()[family];
    if (!faces.isEmpty())
        return faces;
    for (const QString &face : QStringList{family} + QFont::substitutes(family)) {
        if (isInstalled(face))
            faces += face;
    }
    // With none installed, Qt's own search finds what it can.
    if (faces.isEmpty())
        faces += family;
    return faces;
}

void preferCutFacesInBoxes()
{
    // Once: a second application font would resolve every widget's again.
    static bool preferred = false;
    if (!preferred && !cutFaceFamilies().isEmpty()) {
        preferred = true;
        preferForMissingCharacters(cutFaceFamilies());
    }
}
