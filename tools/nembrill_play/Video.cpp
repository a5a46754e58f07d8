/*
 * Supplies YUY2 frames, either drawn or read from a file. Each source owns one frame buffer and
 * returns a pointer into it, so a frame lasts only until the next NextFrame call. The generated
 * picture and its noise depend only on the size and the frame index, so every run gives the same
 * frames.
 */
#include "Video.h"

namespace {

struct Yuv {
    BYTE y, u, v;
};

// BT.601 studio range: white, yellow, cyan, green, magenta, red, blue, black.
const Yuv kBars[8] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                      {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};

} // namespace

// The base class gets the width rounded down to even, and the buffer is sized from that m_width,
// not from the argument.
GeneratedVideo::GeneratedVideo(int width, int height, int frames)
    : Video(width & ~1, height), m_frames(frames), m_index(0), m_frame(static_cast<size_t>(m_width) * height * 2)
{
}

const BYTE* GeneratedVideo::NextFrame()
{
    if (m_index >= m_frames)
        return nullptr;
    Draw(m_index++);
    return m_frame.data();
}

void GeneratedVideo::Draw(int index)
{
    const int barsHeight = m_height * 3 / 4;
    const int side = m_height / 4;
    // At least 1, so the modulo below cannot divide by zero when the square is as wide as the
    // frame.
    const int travel = m_width - side > 1 ? m_width - side : 1;
    // Kept even because two pixels share one U and V. At 640x360 the square is 90 wide and travel
    // is 550, so frame 69 wraps from 552 to 2.
    const int boxLeft = (index * 8) % travel & ~1;
    const int boxTop = (barsHeight - side) / 2;
    for (int y = 0; y < m_height; ++y) {
        BYTE* row = &m_frame[static_cast<size_t>(y) * m_width * 2];
        for (int x = 0; x < m_width; x += 2) {
            Yuv colour;
            if (y >= barsHeight) {
                // Luma runs from 16 to 234, as the quotient stays below 219.
                colour = {static_cast<BYTE>(16 + ((x + index * 4) % m_width) * 219 / m_width), 128, 128};
            } else if (y >= boxTop && y < boxTop + side && x >= boxLeft && x < boxLeft + side) {
                colour = kBars[0];
            } else {
                // At 640 wide each bar takes 80 pixels, and x = 638 gives index 7, the last one.
                colour = kBars[x * 8 / m_width];
            }
            BYTE* pair = row + x * 2;
            pair[0] = colour.y;
            pair[1] = colour.u;
            pair[2] = colour.y;
            pair[3] = colour.v;
        }
    }
    Speckle(index);
}

// Impulse noise on about one luma sample in 64, different in every frame, for the denoise
// filter to remove.
void GeneratedVideo::Speckle(int index)
{
    unsigned state = 2166136261u ^ static_cast<unsigned>(index);
    // Even bytes are luma in YUY2, so a step of two leaves the chroma alone.
    for (size_t i = 0; i < m_frame.size(); i += 2) {
        state = state * 1664525u + 1013904223u;
        if ((state >> 24) < 4)
            m_frame[i] = (state >> 16) & 1 ? 235 : 16;
    }
}

RawYuy2File::RawYuy2File(const char* path, int width, int height)
    : Video(width, height), m_file(std::fopen(path, "rb")), m_bytes(0),
      m_frame(static_cast<size_t>(width) * height * 2)
{
    // The length is taken by seeking to the end, so the position must go back to the start before
    // NextFrame reads. It stays 0 if the file did not open.
    if (m_file && _fseeki64(m_file, 0, SEEK_END) == 0) {
        m_bytes = _ftelli64(m_file);
        _fseeki64(m_file, 0, SEEK_SET);
    }
}

RawYuy2File::~RawYuy2File()
{
    if (m_file)
        std::fclose(m_file);
}

const BYTE* RawYuy2File::NextFrame()
{
    // An incomplete frame at the end counts as the end of the video.
    if (!m_file || std::fread(m_frame.data(), 1, m_frame.size(), m_file) != m_frame.size())
        return nullptr;
    return m_frame.data();
}
