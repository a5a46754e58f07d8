// The version resource of NembrillV2.dll as a host reads it with GetFileVersionInfo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/HostLibrary.h"

namespace {

// Reads the version resource of the loaded library from its file and compares it with the version
// the build was given. SetUp finds the module's path and copies the whole resource block into
// info; Text and the fixed-info query then look values up inside that buffer. The pointers those
// queries return point into info, so they are good only while it is unchanged.
class VersionResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(library.Module(), nullptr);
        char path[MAX_PATH];
        ASSERT_NE(GetModuleFileNameA(library.Module(), path, MAX_PATH), 0u);
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path, &handle);
        ASSERT_GT(size, 0u);
        info.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
    }

    std::string Text(const char* key)
    {
        // The eight hex digits select one language and code page pair; strings stored under
        // another pair are not found here.
        const std::string block = std::string("\\StringFileInfo\\040904E4\\") + key;
        char* value = nullptr;
        UINT length = 0;
        // A missing or zero-length entry becomes an empty string, so a comparison fails cleanly
        // instead of reading through a null pointer.
        if (!VerQueryValueA(info.data(), block.c_str(), reinterpret_cast<void**>(&value), &length) || !length)
            return std::string();
        return value;
    }

    HostLibrary library;
    std::vector<char> info;
};

std::string Dotted(DWORD high, DWORD low)
{
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low))
        + "." + std::to_string(LOWORD(low));
}

TEST_F(VersionResource, NumbersAreTheBuildsVersion)
{
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block "\\" holds the fixed, language-independent numbers; its length is checked
    // before the structure is read.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), NEMBRILL_BUILD_VERSION);
    EXPECT_EQ(Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), NEMBRILL_BUILD_VERSION);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResource, NamesTheLibrary)
{
    EXPECT_EQ(Text("FileVersion"), NEMBRILL_BUILD_VERSION);
    EXPECT_EQ(Text("ProductVersion"), NEMBRILL_BUILD_VERSION);
    EXPECT_EQ(Text("OriginalFilename"), "NembrillV2.dll");
    EXPECT_EQ(Text("ProductName"), "NembrillV2");
    EXPECT_FALSE(Text("FileDescription").empty());
    std::printf("NembrillV2.dll version %s: %s\n", Text("FileVersion").c_str(), Text("FileDescription").c_str());
}

} // namespace
