// The frames nembrill_play shows: a generated moving YUY2 picture, or a raw YUY2 file.
#ifndef NEMBRILL_PLAY_VIDEO_H
#define NEMBRILL_PLAY_VIDEO_H

#include <cstdio>
#include <vector>

#include "nembrill/Types.h"

class Video {
public:
    virtual ~Video() {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The next frame (width x height x 2 bytes, packed rows), or NULL at the end.
    virtual const BYTE* NextFrame() = 0;

protected:
    Video(int width, int height) : m_width(width), m_height(height) {}
    int m_width;
    int m_height;
};

// Colour bars under a white square that moves across them, and a luma ramp that scrolls,
// sprinkled with impulse noise.
class GeneratedVideo : public Video {
public:
    GeneratedVideo(int width, int height, int frames);
    const BYTE* NextFrame() override;

private:
    void Draw(int index);
    void Speckle(int index);

    int m_frames;
    int m_index;
    std::vector<BYTE> m_frame;
};

// Packed YUY2 frames one after the other in a file.
class RawYuy2File : public Video {
public:
    RawYuy2File(const char* path, int width, int height);
    ~RawYuy2File();
    bool IsOpen() const { return m_file != nullptr; }
    // The file's length in bytes.
    long long Bytes() const { return m_bytes; }
    const BYTE* NextFrame() override;

private:
    FILE* m_file;
    long long m_bytes;
    std::vector<BYTE> m_frame;
};

#endif
