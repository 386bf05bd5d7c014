// SPDX-License-Identifier: MIT
#include "desktopface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family fontconfig's best match for the font's families has, which is
// where Qt's search for an alias lands. One match over the installed fonts:
// Qt's own way there sorts them all and then names each against its list.
QString bestMatchFamily(const QFont &font)
{
    const Pattern pattern(FcPatternCreate());
    for (const QString &family : font.families())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(family));
}

} // namespace

QString desktopFaceFamily(const QFont &font)
{
    const QString family = bestMatchFamily(font);
    // A name Qt does not hold (fontconfig may name a face in another
    // language) is left to Qt's own search.
    if (family.isEmpty() || QFontDatabase::styles(family).isEmpty())
        return QFontInfo(font).family();
    return family;
}
