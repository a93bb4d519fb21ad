#pragma once

#include <QString>

namespace Firebird {
class IMaster;
}

namespace db {

// Loads a Firebird client library and hands out its master interface. A library stays loaded
// until the program ends: the engine keeps threads and caches that must not be unmapped.
class ClientLibrary {
  public:
    // The system's client library, found by the normal library search.
    static QString systemLibrary();
    // The client library a folder may hold beside the program (an embedded engine deployed
    // under the client's name), or an empty text when the folder has none.
    static QString libraryInFolder(const QString& folder);

    // Throws DbError when the library cannot be loaded or is not a Firebird client.
    static Firebird::IMaster* master(const QString& library);
};

}  // namespace db
