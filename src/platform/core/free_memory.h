// Gives the heap's free pages back to the system. The C library keeps memory freed by a big
// level for later, so without this the game would go on holding the biggest level's size after
// it is gone. Called by the game after a level is replaced; does nothing where the C library has
// no such call.
#pragma once

namespace tr {

void return_free_memory();

}  // namespace tr
