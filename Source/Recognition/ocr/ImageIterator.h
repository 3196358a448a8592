#pragma once

// CImageIterator: a cursor over one pixel of a CImage, moved by absolute
// positions or by single steps, reading and writing gray levels (0 black,
// 255 white). Implementations do no range checks: callers keep the cursor
// inside the image before they read or write.

namespace ov {

class CImageIterator {
public:
    virtual ~CImageIterator() = default;
    virtual void SetX(int x) = 0;
    virtual void SetY(int y) = 0;
    virtual void SetXY(int x, int y) = 0;
    virtual void NextX() = 0;
    virtual void PrevX() = 0;
    virtual void NextY() = 0;
    virtual void PrevY() = 0;
    virtual int GetGray() const = 0;
    virtual void SetGray(int value) = 0;
    virtual float GetGrayF() const = 0;
    // Writes the gray level into all three outputs and returns it.
    virtual float GetRGB(float* r, float* g, float* b) const = 0;
};

} // namespace ov
