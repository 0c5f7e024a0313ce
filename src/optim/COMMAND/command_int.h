// Private to the command package.
#pragma once

// Frees the network kept in the undo slot (shut-down).
void command_undo_end();
