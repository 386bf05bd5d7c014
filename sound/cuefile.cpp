// SPDX-License-Identifier: MIT
#include "cuefile.h"

namespace {

QString libsndfileText(int code)
{
    const char *text = code != SF_ERR_NO_ERROR ? sf_error_number(code) : nullptr;
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("Unknown error code");
}

// libsndfile's own classes of what it found in a file's contents; its
// system error and its more specific codes (some of which stand for a
// failed read or allocation) are not.
bool isContentsFailure(int code)
{
    return code == SF_ERR_UNRECOGNISED_FORMAT || code == SF_ERR_MALFORMED_FILE || code == SF_ERR_UNSUPPORTED_ENCODING;
}

} // namespace

CueFile::CueFile(const QString &path)
{
    // The system's refusals leave as they are, never to be remembered.
    m_file = openRegularSoundFile(path, &m_info);
    if (!m_file) {
        const int code = sf_error(nullptr);
        throw CueOpenError(openFailure(path, libsndfileText(code)).message(),
                           isContentsFailure(code) ? fileIdentity(path) : QByteArray());
    }
}

int CueFile::channels() const
{
    return m_info.channels;
}

int CueFile::sampleRate() const
{
    return m_info.samplerate;
}

qsizetype CueFile::read(float *samples, qsizetype frameCount)
{
    return qMax<sf_count_t>(sf_readf_float(m_file.get(), samples, frameCount), 0);
}
