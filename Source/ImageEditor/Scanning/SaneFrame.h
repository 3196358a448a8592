#pragma once

// Turning the bytes of one SANE frame into a Qt image: grey frames of 1, 8
// or 16 bits (1 bit: a set bit is black) and red-green-blue frames of 8 or
// 16 bits a sample (16-bit samples in the host's byte order keep their high
// byte). Bounds are checked against the parameters; nothing else is read.

#include <sane/sane.h>

#include <QtGui/QImage>

class QByteArray;

namespace ov {

// Whether the frame kind can be converted (format and depth only).
bool IsSupportedSaneFrame(const SANE_Parameters& parameters);
// The image of `lines` rows of the frame's bytes, with the resolution in
// dots per inch; a null image when the parameters do not fit the bytes or
// the frame kind is not supported.
QImage SaneFrameToImage(const SANE_Parameters& parameters, int lines, const QByteArray& bytes, double dpi);

} // namespace ov
