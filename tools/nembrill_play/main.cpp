// nembrill_play: loads NembrillV2.dll like any host, plays a YUY2 video through the version-2
// renderer into a window and saves the last presented picture, read back from the screen.
//
//   nembrill_play OUTPUT.bmp [--frames N] [--size W H] [--input FILE W H] [--surface yuy2|rgb32]
//                [--scale 1x1|half] [--denoise median|adaptive|none]
//   nembrill_play OUTPUT.bmp --measure [--frames N]
//
// The default video is generated (640x360, 120 frames, with speckle noise); --input plays
// packed YUY2 frames of a raw file. Each frame is denoised by the library's filter, then
// drawn into the renderer's surface (converted to RGB32 and halved by default) and presented.
// --measure times DrawFrame and Present of a 1920x1080 YUY2 frame into a YUY2 and an RGB32
// surface and prints frames per second.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "NembrillV2.h"
#include "Options.h"
#include "Screen.h"
#include "Video.h"

namespace {

const int kMaxClientWidth = 1200;
const int kMaxClientHeight = 900;

template <typename Fn>
Fn Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The library with one version-2 renderer and one denoise filter for frames of the video's size.
class Library {
public:
    Library(int width, int height)
        : m_module(LoadLibraryA(NEMBRILL_DLL_NAME)), m_renderer(nullptr), m_filter(nullptr)
    {
        if (!m_module)
            return;
        PFN_QZ_CREATE createRenderer = Export<PFN_QZ_CREATE>(m_module, NEMBRILL_CREATE_NAME);
        PFN_QZFILTER_CREATE createFilter = Export<PFN_QZFILTER_CREATE>(m_module, QZFILTER_CREATE_NAME);
        m_releaseRenderer = Export<PFN_QZ_RELEASE>(m_module, NEMBRILL_RELEASE_NAME);
        m_releaseFilter = Export<PFN_QZ_RELEASE>(m_module, QZFILTER_RELEASE_NAME);
        if (!createRenderer || !createFilter || !m_releaseRenderer || !m_releaseFilter)
            return;
        // The options allow only sizes the filter is built for, so its factory does not throw.
        m_renderer = static_cast<INembrill2*>(createRenderer(NEMBRILL2_VERSION));
        m_filter = static_cast<IQZ_Filter*>(createFilter(QZFILTER_VERSION, width, height));
    }
    ~Library()
    {
        if (m_filter)
            m_releaseFilter(m_filter, QZFILTER_VERSION);
        if (m_renderer)
            m_releaseRenderer(m_renderer, NEMBRILL2_VERSION);
        if (m_module)
            FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    INembrill2* Renderer() const { return m_renderer; }
    IQZ_Filter* Filter() const { return m_filter; }

private:
    HMODULE m_module;
    PFN_QZ_RELEASE m_releaseRenderer = nullptr;
    PFN_QZ_RELEASE m_releaseFilter = nullptr;
    INembrill2* m_renderer;
    IQZ_Filter* m_filter;
};

bool Check(HRESULT hr, const char* what)
{
    if (FAILED(hr))
        std::fprintf(stderr, "nembrill_play: %s failed with 0x%08lx\n", what, static_cast<unsigned long>(hr));
    return SUCCEEDED(hr);
}

// The client size for a video: its own, or scaled down to fit the screen.
SIZE ClientSizeFor(int width, int height)
{
    SIZE size = {width, height};
    while (size.cx > kMaxClientWidth || size.cy > kMaxClientHeight) {
        size.cx /= 2;
        size.cy /= 2;
    }
    return size;
}

const DrawFlags kYuy2Frames = DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT;
const DrawFlags kAveragedYuy2Frames = kYuy2Frames | FILTER_AVERAGE << DRAW_FILTER_SHIFT;

// The frames as the renderer gets them: denoised into a buffer of ours, or as they come.
class DenoisedFrames {
public:
    DenoisedFrames(IQZ_Filter* filter, DenoiseMode mode, const Video& video)
        : m_filter(filter), m_mode(mode), m_pitch(video.Width() * 2),
          m_frame(static_cast<size_t>(m_pitch) * video.Height())
    {
    }

    // NULL when the filter fails.
    const BYTE* Process(const BYTE* frame)
    {
        if (!m_filter)
            return frame;
        if (!m_filter->Filter(m_mode, const_cast<BYTE*>(frame), m_pitch, m_frame.data(), m_pitch)) {
            std::fprintf(stderr, "nembrill_play: the denoise filter failed\n");
            return nullptr;
        }
        return m_frame.data();
    }

private:
    IQZ_Filter* m_filter;
    DenoiseMode m_mode;
    int m_pitch;
    std::vector<BYTE> m_frame;
};

// Denoises, draws and presents every frame of the video; the number of frames presented, or -1.
int Play(INembrill2* renderer, UINT key, ScaleMode scale, Video& video, DenoisedFrames& denoised,
         const RECT& client)
{
    int presented = 0;
    while (const BYTE* frame = video.NextFrame()) {
        const BYTE* shown = denoised.Process(frame);
        if (!shown
            || !Check(renderer->DrawFrame(nullptr, shown, scale, kAveragedYuy2Frames, nullptr, key), "DrawFrame")
            || !Check(renderer->Present(nullptr, nullptr, &client, key), "Present"))
            return -1;
        ++presented;
        if (!PumpPlayerMessages())
            break;
    }
    return presented;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

// Frames per second of DrawFrame, Present and both, for a 1920x1080 YUY2 frame into a
// surface of the format.
bool Measure(INembrill2* renderer, PixelFormat format, int frames, const RECT& client)
{
    UINT key = 0;
    if (!Check(renderer->CreateSurface(format, 1920, 1080, &key), "CreateSurface"))
        return false;
    GeneratedVideo video(1920, 1080, 1);
    const BYTE* frame = video.NextFrame();
    double drawing = 0;
    double presenting = 0;
    for (int i = 0; i < frames; ++i) {
        LARGE_INTEGER start, drawn, shown;
        QueryPerformanceCounter(&start);
        if (!Check(renderer->DrawFrame(nullptr, frame, SCALE_1X1, kYuy2Frames, nullptr, key), "DrawFrame"))
            return false;
        QueryPerformanceCounter(&drawn);
        if (!Check(renderer->Present(nullptr, nullptr, &client, key), "Present"))
            return false;
        QueryPerformanceCounter(&shown);
        drawing += Seconds(start, drawn);
        presenting += Seconds(drawn, shown);
        PumpPlayerMessages();
    }
    std::printf("1920x1080 YUY2 into a %s surface, presented at %ldx%ld: DrawFrame %.1f fps, Present %.1f fps, "
                "DrawFrame + Present %.1f fps (%d frames)\n",
                format == PF_YUY2 ? "YUY2" : "RGB32", client.right, client.bottom, frames / drawing,
                frames / presenting, frames / (drawing + presenting), frames);
    return true;
}

std::unique_ptr<Video> OpenVideo(const Options& options)
{
    if (!options.input)
        return std::unique_ptr<Video>(new GeneratedVideo(options.width, options.height, options.frames));
    RawYuy2File* file = new RawYuy2File(options.input, options.width, options.height);
    std::unique_ptr<Video> video(file);
    const long long frameBytes = static_cast<long long>(options.width) * options.height * 2;
    if (!file->IsOpen()) {
        std::fprintf(stderr, "nembrill_play: cannot open %s\n", options.input);
        video.reset();
    } else if (file->Bytes() < frameBytes) {
        std::fprintf(stderr, "nembrill_play: %s holds %lld bytes, less than one %dx%d YUY2 frame (%lld bytes)\n",
                     options.input, file->Bytes(), options.width, options.height, frameBytes);
        video.reset();
    } else if (file->Bytes() % frameBytes) {
        std::fprintf(stderr,
                     "nembrill_play: %s holds %lld bytes, not a whole number of %dx%d YUY2 frames (%lld bytes each)\n",
                     options.input, file->Bytes(), options.width, options.height, frameBytes);
        video.reset();
    }
    return video;
}

int Run(const Options& options)
{
    std::unique_ptr<Video> video = OpenVideo(options);
    if (!video)
        return 1;
    const int divisor = options.scale == SCALE_HALF ? 2 : 1;
    const int surfaceWidth = video->Width() / divisor;
    const int surfaceHeight = video->Height() / divisor;
    const SIZE clientSize = options.measure ? SIZE{1200, 675} : ClientSizeFor(surfaceWidth, surfaceHeight);
    HWND window = OpenPlayerWindow(clientSize.cx, clientSize.cy);
    if (!window) {
        std::fprintf(stderr, "nembrill_play: cannot open a window\n");
        return 1;
    }
    PumpPlayerMessages();
    Library library(video->Width(), video->Height());
    INembrill2* renderer = library.Renderer();
    if (!renderer || !library.Filter()) {
        std::fprintf(stderr, "nembrill_play: cannot load %s or make its renderer and filter\n", NEMBRILL_DLL_NAME);
        return 1;
    }
    renderer->SetWindow(window);
    if (!Check(renderer->Init(), "Init"))
        return 1;
    const RECT client = {0, 0, clientSize.cx, clientSize.cy};
    if (options.measure) {
        if (!Measure(renderer, PF_YUY2, options.frames, client) || !Measure(renderer, PF_RGB32, options.frames, client))
            return 1;
    } else {
        UINT key = 0;
        if (!Check(renderer->CreateSurface(options.surface, surfaceWidth, surfaceHeight, &key), "CreateSurface"))
            return 1;
        DenoisedFrames denoised(options.denoise ? library.Filter() : nullptr, options.denoiseMode, *video);
        const int presented = Play(renderer, key, options.scale, *video, denoised, client);
        if (presented < 0)
            return 1;
        std::printf("presented %d frames of %dx%d, %s, drawn into a %dx%d %s surface, in a %ldx%ld window\n",
                    presented, video->Width(), video->Height(), options.denoise ? "denoised" : "not denoised",
                    surfaceWidth, surfaceHeight, options.surface == PF_YUY2 ? "YUY2" : "RGB32", clientSize.cx,
                    clientSize.cy);
    }
    for (int i = 0; i < 10; ++i) {
        PumpPlayerMessages();
        Sleep(20);
    }
    if (!SaveClientAreaAsBmp(window, options.output)) {
        std::fprintf(stderr, "nembrill_play: cannot write %s\n", options.output);
        return 1;
    }
    std::printf("last presented picture written to %s\n", options.output);
    renderer->ReleaseAll();
    DestroyWindow(window);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::string error = ParseOptions(argc, argv, &options);
    if (options.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "nembrill_play: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    return Run(options);
}
