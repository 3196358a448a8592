#pragma once

// MP3Encoder: encodes 16-bit PCM samples (a raw file, or the data of a WAVE
// or AIFF file from an offset) into an MP3 file with LAME: blocks of 8192
// sample frames, then the flush, the ID3 version 1 tag at the end and, at
// the start, the ID3 version 2 tag and the stream-information frame.
// Samples of big-endian input (AIFF) have their bytes swapped first.
//
// Threads: made and set up on the GUI thread; Encode runs once on a
// progress task's worker thread, which alone uses the encoder meanwhile.

#include "MIDI/MP3Encoder/MP3EncoderParameters.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

struct lame_global_struct;

namespace ov {

class IProgress;

class MP3Encoder {
public:
    enum class EStatus {
        kDone,
        // The input could not be read or the output not created.
        kFileNotOpened,
        // No encoder, parameters the library refused, or a block or the
        // flush it could not encode.
        kLibraryError,
        // Reading the input or writing the output failed (a full disk).
        kFileError,
        // Stopped at the user's word: the output holds the blocks encoded
        // so far, without flush and tags.
        kCancelled,
    };

    // The samples' byte order; makes the library's encoder.
    explicit MP3Encoder(bool littleEndian);
    ~MP3Encoder();

    MP3Encoder(const MP3Encoder&) = delete;
    MP3Encoder& operator=(const MP3Encoder&) = delete;

    // SetParameters with the application's MP3 export options.
    bool SetParametersFromOptions();
    // Sets the encoder up (with a verbose log record of the values): false
    // when the library refuses them. Encode needs a successful call.
    bool SetParameters(const MP3EncoderParameters& parameters);
    // Encodes the input from the byte offset on into the output, a new
    // file. The progress (may be none) counts the input's bytes, header
    // included, and is looked at for cancel every 201 ms.
    EStatus Encode(IProgress* progress, const CString& inputPath, const CString& outputPath, ULONGLONG offset);

private:
    lame_global_struct* m_encoder = nullptr;
    bool m_littleEndian;
    bool m_ready = false;
};

} // namespace ov
