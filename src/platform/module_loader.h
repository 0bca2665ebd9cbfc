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
// The entry point `entry` of the first file named `fileName` in those
// folders, its library kept loaded for the process's life; null when there
// is none, with the reason in *error.
using Entry = void (*)();
Entry resolve(const QString& fileName, const char* entry, QString* error);
}
