// AVL tree with a path stack of link slots for insertion and removal.
#include "util/util.h"

#include <cstring>

namespace {

// A balanced tree of height 64 would need more nodes than memory holds.
constexpr int AVL_MAX_DEPTH = 64;

// An empty subtree counts as -1, so a leaf comes out at max(-1, -1) + 1 = 0.
inline int height(const avl_node_t *n) { return n != nullptr ? n->height : -1; }

inline void fix_height(avl_node_t *n)
{
    int hl = height(n->left), hr = height(n->right);
    n->height = (hl > hr ? hl : hr) + 1;
}

inline int compare_keys(const avl_tree_t *t, const void *a, const void *b)
{
    // Integer keys are compared in line, with the same result as avl_int_compare but without a
    // call through the pointer.
    if (t->compare == avl_int_compare) {
        intptr_t x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
        return (x > y) - (x < y);
    }
    return t->compare(a, b);
}

void rotate_right_heavy(avl_node_t **slot)
{
    avl_node_t *n = *slot;
    avl_node_t *r = n->right;
    // Equal heights, which a removal can produce, must take the single rotation: lifting r->left
    // instead could leave r itself out of balance.
    if (height(r->right) >= height(r->left)) {
        *slot = r;
        n->right = r->left;
        r->left = n;
        // n is now below r, so its height must be settled before r's is computed from it.
        fix_height(n);
        fix_height(r);
    } else {
        avl_node_t *rl = r->left;
        *slot = rl;
        n->right = rl->left;
        r->left = rl->right;
        rl->left = n;
        rl->right = r;
        // Both lowered nodes come before rl, whose height is derived from theirs.
        fix_height(r);
        fix_height(n);
        fix_height(rl);
    }
}

// Mirror image of rotate_right_heavy, with the same rule for equal heights and the same bottom-up
// order of height updates.
void rotate_left_heavy(avl_node_t **slot)
{
    avl_node_t *n = *slot;
    avl_node_t *l = n->left;
    if (height(l->left) >= height(l->right)) {
        *slot = l;
        n->left = l->right;
        l->right = n;
        fix_height(n);
        fix_height(l);
    } else {
        avl_node_t *lr = l->right;
        *slot = lr;
        n->left = lr->right;
        l->right = lr->left;
        lr->right = n;
        lr->left = l;
        fix_height(l);
        fix_height(n);
        fix_height(lr);
    }
}

// path holds the addresses of links, root first, so a rotation can replace a subtree's top by
// writing through its slot. The walk must run from the deepest slot up, since each balance test
// relies on correct heights below. Adding 1, 2, 3 gives node 1 heights -1 and 1; the difference of
// 2 rotates 2 to the top.
void rebalance_path(avl_node_t ***path, int depth)
{
    for (int i = depth - 1; i >= 0; i--) {
        avl_node_t *n = *path[i];
        if (n == nullptr)
            continue; // a slot emptied by a removal
        int hl = height(n->left), hr = height(n->right);
        if (hr - hl < -1) {
            rotate_left_heavy(path[i]);
        } else if (hr - hl > 1) {
            rotate_right_heavy(path[i]);
        } else {
            int h = (hl > hr ? hl : hr) + 1;
            // An unchanged height means no ancestor can see a difference, so the walk ends early.
            if (h == n->height)
                break;
            n->height = h;
        }
    }
}

// Unlinks the rightmost node of the subtree in *slot and rebalances the
// path inside that subtree; returns the node.
avl_node_t *detach_predecessor(avl_node_t **slot)
{
    // *slot must not be null on entry. The path starts with the caller's own link, so that link
    // may name another node afterwards.
    avl_node_t **path[AVL_MAX_DEPTH];
    int depth = 0;
    while ((*slot)->right != nullptr) {
        path[depth++] = slot;
        slot = &(*slot)->right;
    }
    avl_node_t *pred = *slot;
    // The predecessor's left subtree moves up unchanged; the walk starts at
    // its new parent.
    *slot = pred->left;
    rebalance_path(path, depth);
    return pred;
}

// Appends the nodes at *pos and advances it; out needs room for the whole subtree. Descending
// order just swaps the two sides.
void fill(avl_node_t *n, avl_node_t **out, int *pos, bool descending)
{
    // Iterative in-order walk (explicit stack: the tree height is bounded).
    avl_node_t *stack[AVL_MAX_DEPTH];
    int sp = 0;
    while (n != nullptr || sp > 0) {
        while (n != nullptr) {
            stack[sp++] = n;
            n = descending ? n->right : n->left;
        }
        // Everything on the near side of this node has been written. For root 2 with children 1
        // and 3, the ascending order pops 1, then 2, then goes right to 3.
        n = stack[--sp];
        out[(*pos)++] = n;
        n = descending ? n->left : n->right;
    }
}

void free_nodes(avl_node_t *n, avl_free_fn key_free, avl_free_fn value_free)
{
    if (n == nullptr)
        return;
    // Children go first because their links are read from n.
    free_nodes(n->left, key_free, value_free);
    free_nodes(n->right, key_free, value_free);
    if (key_free != nullptr)
        key_free(n->key);
    if (value_free != nullptr)
        value_free(n->value);
    free_if_set(n);
}

} // namespace

int avl_int_compare(const void *a, const void *b)
{
    intptr_t x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
    // Subtracting could overflow or lose high bits in the int result; the two tests give exactly
    // -1, 0 or 1.
    return (x > y) - (x < y);
}

int avl_string_compare(const void *a, const void *b)
{
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b));
}

avl_tree_t *avl_tree_new(avl_compare_fn compare)
{
    avl_tree_t *t = zalloc_n<avl_tree_t>(1);
    t->compare = compare;
    return t;
}

// When the key is missing, *value is left untouched. Among duplicates, the one met first on the
// way down is returned.
int avl_find(avl_tree_t *t, const void *key, void **value)
{
    avl_node_t *n = t->root;
    while (n != nullptr) {
        int c = compare_keys(t, key, n->key);
        if (c == 0) {
            if (value != nullptr)
                *value = n->value;
            return 1;
        }
        n = c < 0 ? n->left : n->right;
    }
    return 0;
}

int avl_add(avl_tree_t *t, void *key, void *value)
{
    avl_node_t **path[AVL_MAX_DEPTH];
    int depth = 0;
    int found = 0;
    avl_node_t **slot = &t->root;
    while (*slot != nullptr) {
        path[depth++] = slot;
        int c = compare_keys(t, key, (*slot)->key);
        // A match does not stop the descent: the new node is still added, and equal keys go right.
        // Adding 5 twice keeps both nodes, and the second call returns 1.
        if (c == 0)
            found = 1;
        slot = c < 0 ? &(*slot)->left : &(*slot)->right;
    }
    avl_node_t *n = zalloc_n<avl_node_t>(1);
    n->key = key;
    n->value = value;
    n->height = 0;
    *slot = n;
    rebalance_path(path, depth);
    t->count++;
    t->modified = 1;
    return found;
}

int avl_remove(avl_tree_t *t, void **key, void **value)
{
    avl_node_t **path[AVL_MAX_DEPTH];
    int depth = 0;
    avl_node_t **slot = &t->root;
    for (;;) {
        if (*slot == nullptr)
            return 0;
        path[depth++] = slot;
        int c = compare_keys(t, *key, (*slot)->key);
        if (c == 0)
            break;
        slot = c < 0 ? &(*slot)->left : &(*slot)->right;
    }
    // The caller gets back the stored key and value, since only the node is freed here.
    avl_node_t *n = *slot;
    *key = n->key;
    if (value != nullptr)
        *value = n->value;
    if (n->left != nullptr) {
        avl_node_t *pred = detach_predecessor(&n->left);
        // n->left is read only after the detach, which may have changed it through the slot passed
        // in.
        pred->left = n->left;
        pred->right = n->right;
        pred->height = -2; // forces the path walk to recompute it
        *slot = pred;
    } else {
        // The right subtree moves up unchanged: start at the parent's slot.
        *slot = n->right;
        // Starting at this slot would find an unchanged height and stop at once, leaving the
        // ancestors with stale heights.
        depth--;
    }
    free_if_set(n);
    rebalance_path(path, depth);
    t->count--;
    t->modified = 1;
    return 1;
}

// Takes a sorted snapshot of node pointers, so the tree must not gain or lose nodes while the
// iterator is in use.
avl_iter_t *avl_iter_new(avl_tree_t *t, int descending)
{
    avl_iter_t *it = zalloc_n<avl_iter_t>(1);
    it->tree = t;
    it->nodes = zalloc_n<avl_node_t *>(static_cast<size_t>(t->count));
    int pos = 0;
    fill(t->root, it->nodes, &pos, descending != 0);
    it->position = 0;
    t->modified = 0;
    return it;
}

int avl_iter_next(avl_iter_t *it, void **key, void **value)
{
    if (it->position >= it->tree->count)
        return 0;
    avl_node_t *n = it->nodes[it->position++];
    if (key != nullptr)
        *key = n->key;
    if (value != nullptr)
        *value = n->value;
    return 1;
}

// Frees the snapshot array and the iterator; the nodes still belong to the tree.
void avl_iter_free(avl_iter_t *it)
{
    free_if_set(it->nodes);
    free_if_set(it);
}

// A null function leaves the keys or values to the caller.
void avl_tree_free(avl_tree_t *t, avl_free_fn key_free, avl_free_fn value_free)
{
    free_nodes(t->root, key_free, value_free);
    free_if_set(t);
}
