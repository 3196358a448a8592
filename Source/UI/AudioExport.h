#pragma once

// IAudioExport: the engines behind the score view's MP3 export: the
// software synthesizer's file writer, the header probe of a rendered audio
// file and the MP3 encoder. The view fixes the order of the steps, the
// files and the messages; these make the sound and the MP3 data. The
// program's implementation is in force unless a test installs its own.
// GUI thread, except Encode (the progress task's worker thread).

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>

namespace ov {

class CAudioFileWriter;
class CProgressInterface;

// Where the samples of a rendered file start, bytes, and their byte order.
struct SAudioDataStart {
    ULONGLONG position = 0;
    bool bigEndian = false;
};

// An MP3 encoder configured from the MP3 export options (settings 8368
// channel mode, 8369 bit rate, 8370 quality; two channels at 44,100 Hz);
// closed when it goes.
class IMp3Encoder {
public:
    virtual ~IMp3Encoder() = default;
    // Encodes the 16-bit stereo samples of the input from the start into
    // the output file, reporting to the progress; true on success.
    virtual bool Encode(CProgressInterface& progress, const CString& inputPath, const CString& outputPath,
                        ULONGLONG start) = 0;
};

class IAudioExport {
public:
    // The synthesizer settings text of the first SoundFont item and its
    // SoundFont file, the settings the synthesizer's writer renders with.
    static constexpr UINT kSettingSynthesizer = 8364;
    static constexpr UINT kSettingSoundfont = 8363;

    virtual ~IAudioExport() = default;

    // The synthesizer's file writer (settings 8364 and 8363) into the path.
    virtual std::unique_ptr<CAudioFileWriter> MakeSynthesizerWriter(const CString& outputPath);
    // The WAVE or AIFF header of a file a plug-in player rendered: the
    // data start (0 when neither header is found) and big-endian samples
    // for AIFF. False when the file cannot be read.
    virtual bool ProbeHeader(const CString& path, SAudioDataStart& start);
    // An encoder for samples of the byte order, set up from the options;
    // none when the library refuses the settings, so that nothing is
    // encoded with them.
    virtual std::unique_ptr<IMp3Encoder> MakeEncoder(bool littleEndian);
};

// The implementation in force: the program's, or the one installed.
IAudioExport& GetAudioExport();
// Installs an implementation (not owned; it must outlive its use); none
// puts the program's back.
void SetAudioExport(IAudioExport* audioExport);

} // namespace ov
