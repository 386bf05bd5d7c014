// SPDX-License-Identifier: MIT
#include "cuefile.h"

#include "diskfile.h"

namespace {

QString libsndfileText(int code)
{
    const char *text = code != SF_ERR_NO_ERROR ? sf_error_number(code) : nullptr;
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("Unknown error code");
}

} // namespace

CueFile::CueFile(const QString &path)
{
    m_file = openRegularSoundFile(path, &m_info);
    if (!m_file)
        throw openFailure(path, libsndfileText(sf_error(nullptr)));
}

CueFile::~CueFile()
{
    sf_close(m_file);
}

bool CueFile::rewind()
{
    return sf_seek(m_file, 0, SEEK_SET) == 0;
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
    return qMax<sf_count_t>(sf_readf_float(m_file, samples, frameCount), 0);
}
