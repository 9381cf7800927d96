#pragma once
// BrowserStorage: how the page's copy of the data dir is doing.
//
// In a browser the store's files live in memory and the page copies them to
// IndexedDB after each write (web/pre.js, docs/web.md). That copy can fail
// at any moment (site storage blocked, the quota full, site data cleared
// while the tab is open); the page tries again, and while its last attempt
// failed, progress is not being saved. On the desktop this is always false.

namespace sr::settings {

/// True while the page's last save to the browser's storage failed.
bool browserSavesFailing();

}  // namespace sr::settings
