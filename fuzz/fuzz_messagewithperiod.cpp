// SPDX-License-Identifier: MIT
// The error box's period rule on any text: the bytes read as UTF-8, and as
// raw UTF-16 units, lone surrogates included.
#include "messagewithperiod.h"
#include "printable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(const QString &message)
{
    const QString shown = messageWithPeriod(message);
    const bool addsPeriod = !message.isEmpty() && message.at(message.size() - 1).unicode() > 0x2e;
    if (shown != (addsPeriod ? message + QStringLiteral(".") : message)) {
        std::fprintf(stderr, "messageWithPeriod(\"%s\") gave \"%s\"\n", printable(message).constData(),
                     printable(shown).constData());
        std::abort();
    }
}

QString fromUtf16Units(const std::uint8_t *data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    check(fromUtf16Units(data, size));
    return 0;
}
