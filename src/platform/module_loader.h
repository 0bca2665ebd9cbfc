#pragma once

#include <QString>
#include <QStringList>

// Parts of the application that pull in large libraries a window at rest does
// not use (the camera's Qt Multimedia, Qt Bluetooth) are built as modules of
// their own and loaded when a page first needs them. A module is one file with
// one C entry point; this finds and opens it.
namespace ModuleLoader
{
// The folders a module is looked for in, in order: beside the executable, in
// the installed library folder next to bin/ and where the installation was
// meant to go, and, for a program run from the build tree (the tests and
// benches), the tree's folder. Fixed folders only: never one taken from the
// environment or the working directory, so that nothing outside the
// installation can put a library of its own in a module's place.
QStringList searchFolders();
// Why the file at `path` cannot be a whole library of this machine (cut
// short: a segment or a table that ends past the file's end; not a library
// at all), empty when it can be loaded.
QString damage(const QString& path);
// The entry point `entry` of the first file named `fileName` in those
// folders, its library kept loaded for the process's life; null when there
// is none, with the reason in *error. A file that damage() finds fault with
// is not loaded ("<fileName> is incomplete or damaged", the detail in the log).
using Entry = void (*)();
Entry resolve(const QString& fileName, const char* entry, QString* error);

// A module's table of functions, looked for on the first ask only (later asks
// answer at once): the table when the module is there, of this build's
// version (Table::kVersion) and with every function `whole` asks for;
// otherwise null, with the reason in error().
template <typename Table> class Loaded
{
public:
    using TableEntry = const Table* (*)();
    const Table* load(const QString& fileName, const char* entry, bool (*whole)(const Table&))
    {
        if (m_tried)
            return m_table;
        m_tried = true;
        const auto open = reinterpret_cast<TableEntry>(resolve(fileName, entry, &m_error));
        if (!open)
            return nullptr;
        const Table* table = open();
        if (!table || table->version != Table::kVersion || !whole(*table)) {
            m_error = QStringLiteral("another version of ") + fileName;
            return nullptr;
        }
        m_table = table;
        return m_table;
    }
    // A build without the module: nothing to look for, and why.
    const Table* none(const QString& why)
    {
        m_tried = true;
        m_error = why;
        return nullptr;
    }
    bool isLoaded() const { return m_table != nullptr; }
    const QString& error() const { return m_error; }

private:
    bool m_tried = false;
    const Table* m_table = nullptr;
    QString m_error;
};
}
