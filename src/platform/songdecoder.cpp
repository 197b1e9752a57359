// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/songdecoder.h"

#include <QCoreApplication>

namespace lumetra {

QString SongDecoder::refusalText(SongRefusal refusal, const QString &name)
{
    // Each refusal gives one sentence starting with the name; None gives an empty string.
    switch (refusal) {
    case SongRefusal::None:
        return {};
    case SongRefusal::Unreadable:
        return QCoreApplication::translate("SongDecoder", "%1 cannot be read.").arg(name);
    case SongRefusal::NotSound:
        return QCoreApplication::translate("SongDecoder", "%1 is not a sound file.").arg(name);
    case SongRefusal::NoAudio:
        return QCoreApplication::translate("SongDecoder", "%1 has no audio stream.").arg(name);
    case SongRefusal::Damaged:
        return QCoreApplication::translate("SongDecoder", "%1 is damaged: its sound cannot be decoded.").arg(name);
    case SongRefusal::Protected:
        return QCoreApplication::translate("SongDecoder", "%1 is protected (DRM): its sound is encrypted.").arg(name);
    case SongRefusal::TooLong:
        // The 24 hours and 1 GB are written into the text and do not follow MaxSongSeconds or
        // MaxSongBytes: changing those needs changing these.
        return QCoreApplication::translate("SongDecoder", "%1 is longer than 24 hours.").arg(name);
    case SongRefusal::TooLarge:
        return QCoreApplication::translate("SongDecoder", "%1 is larger than 1 GB.").arg(name);
    case SongRefusal::OtherKind:
        return QCoreApplication::translate("SongDecoder",
                                           "%1 is a sound file of a kind Lumetra does not play.")
            .arg(name);
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace lumetra
