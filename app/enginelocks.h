#pragma once

#include <QString>

namespace app {

// The embedded engine keeps its lock files in a folder that defaults to /tmp/firebird for the
// whole machine. Debian's Firebird server makes that folder its own (0770 firebird:firebird), and
// without the server the first user to start the program owns it: either way every other user is
// shut out. In single-user mode the engine's locks are this user's own, so they go to a private
// folder under the user's runtime folder (or cache folder when there is none).
//
// Two users never share a database through this: the engine runs in Super mode (Debian's default
// in firebird.conf) and holds the file with an exclusive lock, so a second user of the same file
// is refused whatever folder his locks are in.
//
// Sets FIREBIRD_LOCK before the engine is loaded, unless the environment already names a folder,
// which wins. Returns the folder in use, or an empty text when no private folder could be made
// (the engine's default then applies).
QString useOwnEngineLockFolder();

// A folder of this user's own for locks, `name` under the user's runtime folder, or under the
// cache folder when Qt has no runtime folder to give (one in /tmp that another user made first):
// made owner-only, never a link or another's folder. Empty when neither can be had.
QString ownLockFolder(const QString& name);

}  // namespace app
