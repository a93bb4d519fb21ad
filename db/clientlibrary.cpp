/*
 * Loads a Firebird client library through QLibrary, once per name, and hands back the master
 * interface from its entry point. Results are cached in a function-local table, so a later call
 * for the same name returns the same pointer.
 */
#include "db/clientlibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include "db/dberror.h"
#include "db/fbapi.h"

namespace db {

QString ClientLibrary::systemLibrary() {
    return QStringLiteral("libfbclient.so.2");
}

QString ClientLibrary::libraryInFolder(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("libfbclient.so"));
    return QFileInfo::exists(path) ? path : QString();
}

Firebird::IMaster* ClientLibrary::master(const QString& library) {
    static QHash<QString, Firebird::IMaster*> loaded;
    if (auto it = loaded.constFind(library); it != loaded.constEnd())
        return it.value();

    // Intentionally never unloaded (see the class comment).
    auto* lib = new QLibrary(library);
    // Resolves every symbol when loading, so a library that lacks any symbol fails at load()
    // instead of at some later call.
    lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!lib->load()) {
        const QString error = lib->errorString();
        delete lib;
        throw DbError(QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird "
                                     "(%1): %2")
                          .arg(library, error));
    }
    using GetMaster = Firebird::IMaster* (*)();
    // The entry point whose presence is taken to mark a Firebird client library.
    auto get = reinterpret_cast<GetMaster>(lib->resolve("fb_get_master_interface"));
    if (!get) {
        throw DbError(QStringLiteral("A biblioteca %1 não é uma biblioteca cliente do Firebird.")
                          .arg(library));
    }
    Firebird::IMaster* m = get();
    loaded.insert(library, m);
    return m;
}

}  // namespace db
