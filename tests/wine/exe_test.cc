// The program file itself: a 32-bit Windows GUI executable that imports only
// system DLLs, and its icon groups and picture.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/wine/quavix_process.h"

namespace {

// The layout of an icon group in a program's resources.
#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colors;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  // Two-byte packing makes an entry 14 bytes long. With the usual alignment it would be padded to
  // 16, and later entries would be read from the wrong place.
  DWORD bytes;
  // The number of the RT_ICON resource that holds the picture; the group itself has only this
  // description.
  WORD id;
};
struct IconGroup {
  WORD reserved;
  WORD type;
  WORD count;
  // Declared with one entry, though `count` gives the real number. The entries start at byte 6, so
  // a group with one image takes 20 bytes.
  IconGroupEntry entries[1];
};
#pragma pack(pop)

// quavix.exe mapped as an image, for reading only: nothing in it runs.
class ProgramFile : public testing::Test {
 protected:
  void SetUp() override {
    // Mapped as an image, the sections lie at their virtual addresses, so an address from the
    // headers can be added to `base_` as it is.
    module_ = LoadLibraryExA(g_quavix_path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << g_quavix_path << ": error " << GetLastError();
    // The loader marks such a handle in its low bits.
    base_ = reinterpret_cast<const BYTE*>(reinterpret_cast<UINT_PTR>(module_) & ~UINT_PTR{3});
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, and then there is no module to free.
    if (module_) FreeLibrary(module_);
  }

  const IMAGE_NT_HEADERS32* Headers() const {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base_ + dos->e_lfanew);
  }

  // The bytes of resource `name` of `type`, empty when missing.
  std::string Resource(LPCSTR name, LPCSTR type) const {
    HRSRC found = FindResourceA(module_, name, type);
    if (!found) return {};
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    // The size is passed because resource data holds zero bytes, at which a plain C string would
    // end. The copy stays valid after the module is freed.
    return std::string(data, SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
  const BYTE* base_ = nullptr;
};

TEST_F(ProgramFile, IsA32BitGuiExecutableWithoutSymbols) {
  const auto* headers = Headers();
  // Checked first and fatally: without this signature the fields below would be read from
  // something that is no header.
  ASSERT_EQ(headers->Signature, DWORD{IMAGE_NT_SIGNATURE});
  EXPECT_EQ(headers->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(headers->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(headers->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(headers->FileHeader.PointerToSymbolTable, 0u);
  EXPECT_EQ(headers->FileHeader.NumberOfSymbols, 0u);
}

TEST_F(ProgramFile, ImportsOnlySystemDlls) {
  const auto& directory = Headers()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  ASSERT_NE(directory.VirtualAddress, 0u);
  std::set<std::string> dlls;
  // The import table has no count; a descriptor whose Name is zero ends it.
  for (const auto* import =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base_ + directory.VirtualAddress);
       import->Name != 0; ++import) {
    std::string name = reinterpret_cast<const char*>(base_ + import->Name);
    // DLL names ignore case and may be stored either way, so they are compared in capitals.
    CharUpperA(name.data());
    dlls.insert(name);
  }
  const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
  for (const auto& dll : dlls) EXPECT_TRUE(system.count(dll)) << dll;
  // The loop above would also pass on an empty set; these two lines make sure that imports were
  // really read.
  EXPECT_TRUE(dlls.count("USER32.DLL"));
  EXPECT_TRUE(dlls.count("GDI32.DLL"));
}

struct IconGroupName {
  const char* label;
  LPCSTR name;  // a string, or a number made a resource name
};

// Prints the label only, since `name` may be a number in the form of a pointer, which can't be
// read as text.
void PrintTo(const IconGroupName& group, std::ostream* os) {
  *os << group.label;
}

class IconGroupResource : public ProgramFile, public testing::WithParamInterface<IconGroupName> {};

TEST_P(IconGroupResource, HoldsOne32By32ImageOf16Colours) {
  const std::string group = Resource(GetParam().name, RT_GROUP_ICON);
  ASSERT_GE(group.size(), sizeof(IconGroup));
  const auto* header = reinterpret_cast<const IconGroup*>(group.data());
  EXPECT_EQ(header->type, 1);
  ASSERT_EQ(header->count, 1);
  const IconGroupEntry& entry = header->entries[0];
  EXPECT_EQ(entry.width, 32);
  EXPECT_EQ(entry.height, 32);
  EXPECT_EQ(entry.colors, 16);
  EXPECT_EQ(entry.bit_count, 4);

  // The group leads to the picture by its id, and the size given in the entry must match the
  // resource found.
  const std::string image = Resource(MAKEINTRESOURCEA(entry.id), RT_ICON);
  ASSERT_EQ(image.size(), entry.bytes);
  ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
  const auto* bitmap = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
  EXPECT_EQ(bitmap->biWidth, 32);
  EXPECT_EQ(bitmap->biHeight, 64);  // the colour image and its mask
  EXPECT_EQ(bitmap->biBitCount, 4);
}

INSTANTIATE_TEST_SUITE_P(Groups, IconGroupResource,
                         testing::Values(IconGroupName{"ID_ICON", "ID_ICON"},
                                         IconGroupName{"Number500", MAKEINTRESOURCEA(500)}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProgramFile, BothIconGroupsHoldTheSameImage) {
  auto image_of = [&](LPCSTR group_name) {
    const std::string group = Resource(group_name, RT_GROUP_ICON);
    // A missing or short group gives an empty string, so the entry is not read past the end of the
    // data.
    if (group.size() < sizeof(IconGroup)) return std::string();
    const auto* header = reinterpret_cast<const IconGroup*>(group.data());
    return Resource(MAKEINTRESOURCEA(header->entries[0].id), RT_ICON);
  };
  const std::string first = image_of("ID_ICON");
  // Two missing images would be equal, so the first must hold something before they are compared.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, image_of(MAKEINTRESOURCEA(500)));
}

TEST_F(ProgramFile, PictureIs101By80Of16Colours) {
  const std::string data = Resource("ZEZOVAZID", RT_BITMAP);
  // A bitmap resource has no file header: its data starts with the BITMAPINFOHEADER.
  ASSERT_GE(data.size(), sizeof(BITMAPINFOHEADER));
  const auto* bitmap = reinterpret_cast<const BITMAPINFOHEADER*>(data.data());
  EXPECT_EQ(bitmap->biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(bitmap->biWidth, 101);
  // The height is negative when the rows are stored from the top down; either order is accepted.
  EXPECT_EQ(bitmap->biHeight < 0 ? -bitmap->biHeight : bitmap->biHeight, 80);
  EXPECT_EQ(bitmap->biBitCount, 4);
  // Zero stands for the full palette of the bit depth, which at 4 bits is 16 colours too.
  EXPECT_TRUE(bitmap->biClrUsed == 0 || bitmap->biClrUsed == 16) << bitmap->biClrUsed;
}

}  // namespace
