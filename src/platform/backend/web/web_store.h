// The key-value store's medium in the browser: the whole save text under one local-storage
// key, replaced at once by each save. Made by the web entry point before the engine loads.
#pragma once

#include <string>

#include "platform/core/kv_store.h"

namespace tr {

// `key` names the save; damaged text is kept under `key` + ".damaged".
StoreMedium local_storage_medium(const std::string& key);

}  // namespace tr
