// Removal of the temporary files and directories the tests make.
#ifndef TESTS_SUPPORT_REMOVE_TREE_H
#define TESTS_SUPPORT_REMOVE_TREE_H

#include <string>

// Removes a file or a directory with everything in it (symbolic links are
// removed, not followed); true when nothing is left. Done in process: a
// shell and rm per temporary directory were thousands of child processes
// per test run.
bool remove_tree(const std::string &path);

#endif
