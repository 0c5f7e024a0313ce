// What the front end's node pool holds in use, for the tests that check a
// compile or a reset gives its trees back.
#pragma once

// The nodes in use besides the ones that keep the names of source files.
long nodes_besides_names();
