// nembrill_play: loads NembrillV2.dll like any host, plays a YUY2 video through the version-2
// renderer into a window and saves the last presented picture, read back from the screen.
//
//   nembrill_play OUTPUT.bmp [--frames N] [--size W H] [--input FILE W H] [--surface yuy2|rgb32]
//   nembrill_play OUTPUT.bmp --measure [--frames N]
//
// The default video is generated (640x360, 120 frames); --input plays packed YUY2 frames of a
// raw file. --measure times DrawFrame and Present of a 1920x1080 YUY2 frame into a YUY2 and
// an RGB32 surface and prints frames per second.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "NembrillV2.h"
#include "Screen.h"
#include "Video.h"

namespace {

struct Options {
    const char* output = nullptr;
    int frames = 120;
    int width = 640;
    int height = 360;
    const char* input = nullptr;
    PixelFormat surface = PF_YUY2;
    bool measure = false;
};

const int kMaxClientWidth = 1200;
const int kMaxClientHeight = 900;

bool ParseOptions(int argc, char** argv, Options* options)
{
    if (argc < 2 || argv[1][0] == '-')
        return false;
    options->output = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const int left = argc - i - 1;
        if (option == "--frames" && left >= 1) {
            options->frames = std::atoi(argv[++i]);
        } else if (option == "--size" && left >= 2) {
            options->width = std::atoi(argv[++i]);
            options->height = std::atoi(argv[++i]);
        } else if (option == "--input" && left >= 3) {
            options->input = argv[++i];
            options->width = std::atoi(argv[++i]);
            options->height = std::atoi(argv[++i]);
        } else if (option == "--surface" && left >= 1) {
            const std::string format = argv[++i];
            if (format != "yuy2" && format != "rgb32")
                return false;
            options->surface = format == "yuy2" ? PF_YUY2 : PF_RGB32;
        } else if (option == "--measure") {
            options->measure = true;
        } else {
            return false;
        }
    }
    return options->frames > 0 && options->width >= 2 && options->height >= 1 && options->width <= 2048
        && options->height <= 2048;
}

// The library and one version-2 renderer made by it.
class Library {
public:
    Library() : m_module(LoadLibraryA(NEMBRILL_DLL_NAME)), m_release(nullptr), m_renderer(nullptr)
    {
        if (!m_module)
            return;
        PFN_QZ_CREATE create = reinterpret_cast<PFN_QZ_CREATE>(
            reinterpret_cast<void*>(GetProcAddress(m_module, NEMBRILL_CREATE_NAME)));
        m_release = reinterpret_cast<PFN_QZ_RELEASE>(
            reinterpret_cast<void*>(GetProcAddress(m_module, NEMBRILL_RELEASE_NAME)));
        if (create && m_release)
            m_renderer = static_cast<INembrill2*>(create(NEMBRILL2_VERSION));
    }
    ~Library()
    {
        if (m_renderer)
            m_release(m_renderer, NEMBRILL2_VERSION);
        if (m_module)
            FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    INembrill2* Renderer() const { return m_renderer; }

private:
    HMODULE m_module;
    PFN_QZ_RELEASE m_release;
    INembrill2* m_renderer;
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

// Draws and presents every frame of the video; the number of frames presented, or -1.
int Play(INembrill2* renderer, UINT key, Video& video, const RECT& client)
{
    int presented = 0;
    while (const BYTE* frame = video.NextFrame()) {
        if (!Check(renderer->DrawFrame(nullptr, frame, SCALE_1X1, kYuy2Frames, nullptr, key), "DrawFrame")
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
    if (!file->IsOpen()) {
        std::fprintf(stderr, "nembrill_play: cannot open %s\n", options.input);
        video.reset();
    }
    return video;
}

int Run(const Options& options)
{
    std::unique_ptr<Video> video = OpenVideo(options);
    if (!video)
        return 1;
    const SIZE clientSize = options.measure ? SIZE{1200, 675} : ClientSizeFor(video->Width(), video->Height());
    HWND window = OpenPlayerWindow(clientSize.cx, clientSize.cy);
    if (!window) {
        std::fprintf(stderr, "nembrill_play: cannot open a window\n");
        return 1;
    }
    PumpPlayerMessages();
    Library library;
    INembrill2* renderer = library.Renderer();
    if (!renderer) {
        std::fprintf(stderr, "nembrill_play: cannot load %s or make its renderer\n", NEMBRILL_DLL_NAME);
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
        if (!Check(renderer->CreateSurface(options.surface, video->Width(), video->Height(), &key), "CreateSurface"))
            return 1;
        const int presented = Play(renderer, key, *video, client);
        if (presented < 0)
            return 1;
        std::printf("presented %d frames of %dx%d into a %ldx%ld window\n", presented, video->Width(),
                    video->Height(), clientSize.cx, clientSize.cy);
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
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: nembrill_play OUTPUT.bmp [--frames N] [--size W H] [--input FILE W H] "
                     "[--surface yuy2|rgb32] [--measure]\n");
        return 2;
    }
    return Run(options);
}
