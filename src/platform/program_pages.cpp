#include "platform/program_pages.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace program_pages
{

#if defined(__linux__)
namespace
{

std::uintptr_t pageDown(std::uintptr_t a, std::uintptr_t page)
{
    return a & ~(page - 1);
}

std::uintptr_t pageUp(std::uintptr_t a, std::uintptr_t page)
{
    return (a + page - 1) & ~(page - 1);
}

// Whether [begin, end) lies in a segment mapped read-only from the file,
// whose pages the file gives back as they were: a writable one's may hold
// what was written there.
bool inReadOnlySegment(const dl_phdr_info& info, std::uintptr_t begin, std::uintptr_t end)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        const std::uintptr_t from = info.dlpi_addr + ph.p_vaddr;
        if (ph.p_type == PT_LOAD && begin >= from && end <= from + ph.p_filesz)
            return !(ph.p_flags & PF_W);
    }
    return false;
}

// The relocation table of the program itself (the first object the loader
// reports; the libraries' tables are theirs). Its pages are the file's, so a
// later read would fault them in again.
int releaseRelocations(dl_phdr_info* info, size_t, void* data)
{
    const auto page = *static_cast<std::uintptr_t*>(data);
    const ElfW(Addr) base = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC)
            continue;
        std::uintptr_t rela = 0;
        std::uintptr_t relaSize = 0;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(base + ph.p_vaddr); d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_RELA)
                rela = d->d_un.d_ptr; // already relocated by the loader
            else if (d->d_tag == DT_RELASZ)
                relaSize = d->d_un.d_val;
        }
        // Only whole pages of the table: its first and last may share theirs
        // with what is read later.
        if (rela && rela < base)
            rela += base; // a loader that left the entry as the file has it
        const std::uintptr_t begin = pageUp(rela, page);
        const std::uintptr_t end = pageDown(rela + relaSize, page);
        if (rela && end > begin && inReadOnlySegment(*info, begin, end))
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
    return 1; // the program alone, not the libraries after it
}

}

void releaseLoaderPages()
{
    std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    dl_iterate_phdr(releaseRelocations, &page);
}
#else
void releaseLoaderPages() { }
#endif

}
