#include "platform/module_loader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <elf.h>

#include <cstring>
#include <optional>

namespace ModuleLoader
{

QStringList searchFolders()
{
    QStringList folders;
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty())
        folders << appDir;
#ifdef CORVANE_MODULE_INSTALL_DIR
    if (!appDir.isEmpty())
        folders << QDir::cleanPath(
            QDir(appDir).filePath(QStringLiteral(CORVANE_MODULE_INSTALL_RELATIVE_DIR)));
    folders << QStringLiteral(CORVANE_MODULE_INSTALL_DIR);
#endif
#ifdef CORVANE_MODULE_BUILD_DIR
    const QString tree = QDir::cleanPath(QStringLiteral(CORVANE_BUILD_TREE));
    if (!appDir.isEmpty() && QDir::cleanPath(appDir).startsWith(tree + QLatin1Char('/')))
        folders << QStringLiteral(CORVANE_MODULE_BUILD_DIR);
#endif
    folders.removeDuplicates();
    return folders;
}

namespace
{
#if QT_POINTER_SIZE == 8
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Shdr = Elf64_Shdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Shdr = Elf32_Shdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr unsigned char kData = ELFDATA2LSB;
#else
constexpr unsigned char kData = ELFDATA2MSB;
#endif

// offset + length lies within a file of `size` bytes (no overflow).
bool within(quint64 offset, quint64 length, quint64 size)
{
    return offset <= size && length <= size - offset;
}

// `count` records of `entry` bytes each from `offset`, read whole, or none.
template <class Record>
std::optional<QList<Record>> readTable(QFile& file, quint64 offset, quint64 count, quint64 entry)
{
    if (entry != sizeof(Record) || !within(offset, count * entry, quint64(file.size()))
        || !file.seek(qint64(offset)))
        return std::nullopt;
    QList<Record> records(static_cast<qsizetype>(count));
    const qint64 bytes = qint64(count * entry);
    if (bytes > 0 && file.read(reinterpret_cast<char*>(records.data()), bytes) != bytes)
        return std::nullopt;
    return records;
}
}

QString damage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read");
    const quint64 size = quint64(file.size());
    Ehdr header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return QStringLiteral("is shorter than its header");
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kClass
        || header.e_ident[EI_DATA] != kData || header.e_type != ET_DYN)
        return QStringLiteral("is not a library of this machine");
    const auto segments = readTable<Phdr>(file, header.e_phoff, header.e_phnum, header.e_phentsize);
    if (!segments || segments->isEmpty())
        return QStringLiteral("is cut short before its segment table ends");
    // Every segment the loader maps or reads must be in the file: a page
    // mapped past the end of a file faults when it is first touched.
    for (const Phdr& segment : *segments)
        if (segment.p_type != PT_NULL && !within(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral("is cut short inside its code or data");
    if (header.e_shoff != 0) {
        const auto sections = readTable<Shdr>(file, header.e_shoff, header.e_shnum, header.e_shentsize);
        if (!sections)
            return QStringLiteral("is cut short before its section table ends");
        for (const Shdr& section : *sections)
            if (section.sh_type != SHT_NOBITS && !within(section.sh_offset, section.sh_size, size))
                return QStringLiteral("is cut short inside a section");
    }
    return {};
}

Entry resolve(const QString& fileName, const char* entry, QString* error)
{
    *error = fileName + QStringLiteral(" not found");
    for (const QString& folder : searchFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // A file cut short (an install or update written in part) faults
        // inside the dynamic loader, taking the window with it: it is looked
        // at before it is loaded and, when damaged, counts as not there.
        if (const QString why = damage(path); !why.isEmpty()) {
            *error = fileName + QStringLiteral(" is incomplete or damaged");
            qWarning().noquote() << QStringLiteral("Module not loaded: %1 %2").arg(path, why);
            continue;
        }
        auto* library = new QLibrary(path); // stays loaded: its code is in use from now on
        if (const QFunctionPointer found = library->resolve(entry)) {
            error->clear();
            return found;
        }
        *error = library->errorString();
        delete library;
    }
    return nullptr;
}

}
