#include "platform/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

Entry resolve(const QString& fileName, const char* entry, QString* error)
{
    *error = fileName + QStringLiteral(" not found");
    for (const QString& folder : searchFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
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
