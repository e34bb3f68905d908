// graph2d-render draws without a window: the libraries its executable
// names for the dynamic loader (its ELF file's DT_NEEDED entries) hold no
// widget, printing or D-Bus library of Qt's, so that no build of it pulls
// the window layer back in unnoticed.
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<char> FileBytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

template <class T>
std::optional<T> At(const std::vector<char>& bytes, std::uint64_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// The file offset of a virtual address, through the loadable segments.
std::optional<std::uint64_t> OffsetOf(const std::vector<Elf64_Phdr>& segments,
                                      std::uint64_t address) {
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
        address < segment.p_vaddr + segment.p_filesz) {
      return address - segment.p_vaddr + segment.p_offset;
    }
  }
  return std::nullopt;
}

// The DT_NEEDED names of a 64-bit ELF file; nullopt when it is not one or
// its dynamic section cannot be followed.
std::optional<std::vector<std::string>> NeededLibraries(const std::vector<char>& bytes) {
  const auto header = At<Elf64_Ehdr>(bytes, 0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
      header->e_ident[EI_CLASS] != ELFCLASS64) {
    return std::nullopt;
  }
  std::vector<Elf64_Phdr> segments;
  for (std::uint16_t i = 0; i < header->e_phnum; ++i) {
    const auto segment =
        At<Elf64_Phdr>(bytes, header->e_phoff + std::uint64_t{i} * header->e_phentsize);
    if (!segment) return std::nullopt;
    segments.push_back(*segment);
  }
  std::vector<Elf64_Dyn> entries;
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type != PT_DYNAMIC) continue;
    for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= segment.p_filesz;
         at += sizeof(Elf64_Dyn)) {
      const auto entry = At<Elf64_Dyn>(bytes, segment.p_offset + at);
      if (!entry || entry->d_tag == DT_NULL) break;
      entries.push_back(*entry);
    }
  }
  std::optional<std::uint64_t> strings;
  for (const Elf64_Dyn& entry : entries) {
    if (entry.d_tag == DT_STRTAB) strings = OffsetOf(segments, entry.d_un.d_ptr);
  }
  if (entries.empty() || !strings) return std::nullopt;
  std::vector<std::string> needed;
  for (const Elf64_Dyn& entry : entries) {
    if (entry.d_tag != DT_NEEDED) continue;
    const std::uint64_t at = *strings + entry.d_un.d_val;
    if (at >= bytes.size()) return std::nullopt;
    needed.emplace_back(bytes.data() + at, strnlen(bytes.data() + at, bytes.size() - at));
  }
  return needed;
}

TEST(LinkedLibraries, TheRenderProgramNeedsNoWidgetPrintingOrDBusLibrary) {
  const std::optional<std::vector<std::string>> needed =
      NeededLibraries(FileBytes(GRAPH2D_RENDER_PATH));
  ASSERT_TRUE(needed) << GRAPH2D_RENDER_PATH << " is not an ELF file this reads";
  bool gui = false;
  for (const std::string& library : *needed) {
    SCOPED_TRACE(library);
    for (const char* refused : {"libQt6Widgets", "libQt6PrintSupport", "libQt6DBus"}) {
      EXPECT_NE(library.rfind(refused, 0), 0u);
    }
    gui = gui || library.rfind("libQt6Gui", 0) == 0;
  }
  // The reader found the libraries at all: the fonts of the axes' labels
  // come from Qt Gui.
  EXPECT_TRUE(gui);
}

}  // namespace
