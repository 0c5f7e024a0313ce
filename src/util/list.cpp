// Doubly linked list of data words with generators and item handles.
#include "util/util.h"

// Freed items are kept for the next append to any list (bounded): every
// node owns a fanout list and most lists are short-lived, so an allocation
// and a free per item were a visible share of a compile.
namespace {

constexpr int SPARE_ITEMS_MAX = 1 << 16;
list_item_t *spare_items = nullptr;
int spare_item_count = 0;

list_item_t *item_new()
{
    // The spare items form a stack chained through next, so the item freed last is reused first.
    // The head is taken off before the reset below, which wipes that link.
    list_item_t *it = spare_items;
    if (it == nullptr)
        return zalloc_n<list_item_t>(1);
    spare_items = it->next;
    --spare_item_count;
    *it = list_item_t{};
    return it;
}

void item_free(list_item_t *it)
{
    // At 65536 spare items a further one is really freed, which bounds the memory held here.
    if (spare_item_count >= SPARE_ITEMS_MAX) {
        free_if_set(it);
        return;
    }
    it->next = spare_items;
    spare_items = it;
    ++spare_item_count;
}

// An item goes back to the spare items unless the data it holds carries it.
void item_release(const list_t *list, list_item_t *it)
{
    if (!list->items_borrowed)
        item_free(it);
}

} // namespace

list_t *list_create()
{
    return zalloc_n<list_t>(1);
}

// Makes a list whose items belong to their data: the flag keeps removal and destruction from
// putting them on the spare stack. Fill it with list_append_item, since items from list_append
// would not be released.
list_t *list_create_borrowing()
{
    list_t *list = zalloc_n<list_t>(1);
    list->items_borrowed = 1;
    return list;
}

// Empties the list but keeps the header, so it can be filled again. With a null free_data the data
// is left to the caller.
void list_destroy_items(list_t *list, list_free_fn free_data)
{
    list_item_t *it = list->first;
    bool borrowed = list->items_borrowed != 0;
    while (it != nullptr) {
        // Read first, since free_data may take the item with it and item_free overwrites next.
        list_item_t *next = it->next;
        // A borrowed item may go with its data: it is not read again.
        if (free_data != nullptr)
            free_data(it->data);
        if (!borrowed)
            item_free(it);
        it = next;
    }
    list->first = list->last = nullptr;
    list->length = 0;
}

int list_destroy(list_t *list, list_free_fn free_data)
{
    list_destroy_items(list, free_data);
    free_if_set(list);
    return LIST_OK;
}

// Sets all four fields, so a caller's item need not be cleared beforehand. In an empty list the
// item becomes both first and last.
static void link_last(list_t *list, list_item_t *it, void *data)
{
    it->list = list;
    it->data = data;
    it->prev = list->last;
    it->next = nullptr;
    if (list->last != nullptr)
        list->last->next = it;
    else
        list->first = it;
    list->last = it;
    list->length++;
}

// Links an item the caller provides, without allocating. It must stay valid until unlinked, and
// the list should be a borrowing one, or removal would put the item among the spare ones.
void list_append_item(list_t *list, list_item_t *item, void *data)
{
    link_last(list, item, data);
}

int list_append(list_t *list, void *data, list_item_t **handle)
{
    list_item_t *it = item_new();
    link_last(list, it, data);
    if (handle != nullptr)
        *handle = it;
    return LIST_OK;
}

// A null item stands for an empty list; the outputs are then cleared so that no stale value
// remains. Either output pointer may be null.
static int list_end_item(list_item_t *it, void **data, list_item_t **handle)
{
    if (it == nullptr) {
        if (data != nullptr)
            *data = nullptr;
        if (handle != nullptr)
            *handle = nullptr;
        return LIST_NO_MORE;
    }
    if (data != nullptr)
        *data = it->data;
    if (handle != nullptr)
        *handle = it;
    return LIST_OK;
}

int list_first(list_t *list, void **data, list_item_t **handle)
{
    return list_end_item(list->first, data, handle);
}

int list_last(list_t *list, void **data, list_item_t **handle)
{
    return list_end_item(list->last, data, handle);
}

int list_remove_first(list_t *list, void **data)
{
    list_item_t *it = list->first;
    if (it == nullptr) {
        if (data != nullptr)
            *data = nullptr;
        return LIST_NO_MORE;
    }
    list->first = it->next;
    if (list->first != nullptr)
        list->first->prev = nullptr;
    else
        list->last = nullptr;
    list->length--;
    // Read before the release, after which the item may be gone.
    if (data != nullptr)
        *data = it->data;
    item_release(list, it);
    return LIST_OK;
}

int list_remove_last(list_t *list, void **data)
{
    list_item_t *it = list->last;
    if (it == nullptr) {
        if (data != nullptr)
            *data = nullptr;
        return LIST_NO_MORE;
    }
    list->last = it->prev;
    if (list->last != nullptr)
        list->last->next = nullptr;
    else
        list->first = nullptr;
    list->length--;
    if (data != nullptr)
        *data = it->data;
    item_release(list, it);
    return LIST_OK;
}

// Unlinks and frees one item; the first and last items go through the
// end removals so the list's first and last stay right.
static void list_unlink(list_item_t *it, void **data)
{
    list_t *list = it->list;
    if (it == list->first) {
        list_remove_first(list, data);
    } else if (it == list->last) {
        list_remove_last(list, data);
    } else {
        it->prev->next = it->next;
        it->next->prev = it->prev;
        list->length--;
        if (data != nullptr)
            *data = it->data;
        item_release(list, it);
    }
}

// A generator marks a gap between two items: before is the one last passed, after the one to come.
// It starts in front of the first item and is released with list_gen_finish.
list_gen_t *list_gen_start(list_t *list)
{
    list_gen_t *gen = zalloc_n<list_gen_t>(1);
    gen->list = list;
    gen->before = nullptr;
    gen->after = list->first;
    return gen;
}

list_gen_t *list_gen_at(list_item_t *item, void **data, int mode)
{
    list_gen_t *gen = zalloc_n<list_gen_t>(1);
    gen->list = item->list;
    if (data != nullptr)
        *data = item->data;
    // BEFORE puts the gap in front of the item, so list_gen_next yields it; AFTER puts it behind,
    // so list_gen_delete removes it. BEFORE wins if both bits are set; with neither the result is
    // null, though data is already written.
    if (mode & LIST_GEN_BEFORE) {
        gen->before = item->prev;
        gen->after = item;
    } else if (mode & LIST_GEN_AFTER) {
        gen->before = item;
        gen->after = item->next;
    } else {
        free_if_set(gen);
        return nullptr;
    }
    return gen;
}

int list_gen_next(list_gen_t *gen, void **data, list_item_t **handle)
{
    list_item_t *it = gen->after;
    if (it == nullptr) {
        if (data != nullptr)
            *data = nullptr;
        if (handle != nullptr)
            *handle = nullptr;
        return LIST_NO_MORE;
    }
    if (data != nullptr)
        *data = it->data;
    if (handle != nullptr)
        *handle = it;
    // after is taken now, so deleting the returned item with list_gen_delete does not disturb the
    // walk. Removing the item in after by other means would leave it stale.
    gen->before = it;
    gen->after = it->next;
    return LIST_OK;
}

int list_gen_delete(list_gen_t *gen, void **data)
{
    list_item_t *it = gen->before;
    if (it == nullptr) {
        if (data != nullptr)
            *data = nullptr;
        return LIST_NO_ITEM;
    }
    // Steps back before the unlink, which may free the item. With items A B C and B just returned,
    // before becomes A and after stays C.
    gen->before = it->prev;
    list_unlink(it, data);
    return LIST_OK;
}

int list_gen_remove_next(list_gen_t *gen, void **data)
{
    list_item_t *it = gen->after;
    if (it == nullptr) {
        if (data != nullptr)
            *data = nullptr;
        return LIST_NO_ITEM;
    }
    gen->after = it->next;
    list_unlink(it, data);
    return LIST_OK;
}

int list_gen_finish(list_gen_t *gen)
{
    free_if_set(gen);
    return LIST_OK;
}

int list_remove_item(list_item_t *item, void **data)
{
    // A generator on the stack stands just in front of the item, and the removal goes through it.
    // The item must still be linked, because its list and prev are used.
    list_gen_t gen;
    gen.list = item->list;
    gen.before = item->prev;
    gen.after = item;
    return list_gen_remove_next(&gen, data) == LIST_OK ? LIST_OK : LIST_NO_ITEM;
}

// Stable merge sort on the next links; recursion depth is log2(n).
static list_item_t *merge_sort(list_item_t *head, int n, list_compare_fn compare)
{
    if (n <= 1) {
        if (head != nullptr)
            head->next = nullptr;
        return head;
    }
    // For n = 5 the halves hold 2 and 3 items: cut moves to the second item, and its next link is
    // severed so the front half ends there.
    int n1 = n / 2;
    list_item_t *cut = head;
    for (int i = 1; i < n1; i++)
        cut = cut->next;
    list_item_t *second = cut->next;
    cut->next = nullptr;
    list_item_t *a = merge_sort(head, n1, compare);
    list_item_t *b = merge_sort(second, n - n1, compare);
    list_item_t merged_head;
    list_item_t *tail = &merged_head;
    while (a != nullptr && b != nullptr) {
        // On a tie the item from the front half goes first, which keeps the sort stable.
        if (compare(a->data, b->data) > 0) {
            tail->next = b;
            b = b->next;
        } else {
            tail->next = a;
            a = a->next;
        }
        tail = tail->next;
    }
    tail->next = a != nullptr ? a : b;
    return merged_head.next;
}

int list_sort(list_t *list, list_compare_fn compare)
{
    if (list->length <= 1)
        return LIST_OK;
    list->first = merge_sort(list->first, list->length, compare);
    // The merge maintains next alone, so prev and last are rebuilt in one pass.
    list_item_t *prev = nullptr;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        it->prev = prev;
        prev = it;
    }
    list->last = prev;
    return LIST_OK;
}
